#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Every living object of a class, in creation order: the class adds itself in its
// constructor and takes itself out in its destructor (cameras, lights, canvases).
template <class T>
class Instances {
  public:
    static const std::vector<T*>& all() { return list(); }
    static void Add(T* instance) { list().push_back(instance); }
    static void Remove(T* instance) { std::erase(list(), instance); }

  private:
    static std::vector<T*>& list() {
        static std::vector<T*> instances;
        return instances;
    }
};

}  // namespace engine
