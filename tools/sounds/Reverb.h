#pragma once

#include <cstddef>
#include <vector>

// A small room: four parallel combs into two all-passes. Enough to put the music box and the
// jingles in a hollow house.
class Reverb {
  public:
    // roomSize 0..1 sets the decay; damping 0..1 darkens the tail.
    Reverb(int sampleRate, float roomSize, float damping);
    float Process(float x);

  private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t at = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    float feedback_;
    float damping_;
};
