#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {

// Local coordinates to screen pixels: p * scale + offset.
struct Frame {
    Vec2 scale{1};
    Vec2 offset{0};
    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
};

struct LocalRect {
    Vec2 min{0}, max{0};
};

// The object's rectangle in its parent's local space, and the frame its children live in.
void Place(const GameObject& o, const LocalRect& parent, const Frame& parentFrame, LocalRect& rect,
           Frame& frame) {
    const Vec2 size = parent.max - parent.min;
    Vec2 pivotPoint;
    if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
        const Vec2 a0 = parent.min + size * rt->anchorMin;
        const Vec2 a1 = parent.min + size * rt->anchorMax;
        const Vec2 own = (a1 - a0) + rt->sizeDelta;
        pivotPoint = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition;
        rect.min = pivotPoint - own * rt->pivot;
        rect.max = rect.min + own;
    } else {
        // A plain object inside a canvas covers its parent.
        rect = parent;
        pivotPoint = (parent.min + parent.max) * 0.5f;
    }
    const Vec3 s3 = o.transform().localScale();
    const Vec2 s{s3.x, s3.y};
    frame.scale = parentFrame.scale * s;
    frame.offset = parentFrame.Apply(pivotPoint - pivotPoint * s);
}

ScreenRect ToScreen(const LocalRect& r, const Frame& f) {
    const Vec2 a = f.Apply(r.min), b = f.Apply(r.max);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool IsRootCanvas(const Canvas& c) {
    for (const Transform* t = c.gameObject().transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void RootFrame(const Canvas& c, LocalRect& rect, Frame& frame) {
    const int w = UIScreen::width(), h = UIScreen::height();
    const float f = c.ScaleFactor(w, h);
    rect.min = {0, 0};
    rect.max = {static_cast<float>(w) / f, static_cast<float>(h) / f};
    frame.scale = Vec2(f);
    frame.offset = Vec2(0);
}

void Walk(GameObject& o, const Canvas& canvas, const LocalRect& parent, const Frame& parentFrame,
          std::vector<UILayout::Element>& out) {
    if (!o.activeSelf()) return;
    LocalRect rect;
    Frame frame;
    Place(o, parent, parentFrame, rect, frame);
    out.push_back({&o, &canvas, ToScreen(rect, frame), frame.scale});
    for (Transform* child : o.transform().children())
        Walk(child->gameObject(), canvas, rect, frame, out);
}

}  // namespace

std::vector<Canvas*> UILayout::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::all()) {
        const GameObject& o = c->gameObject();
        if (c->enabled() && o.activeInHierarchy() && !o.isDestroyPending() && IsRootCanvas(*c))
            roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

std::vector<UILayout::Element> UILayout::Collect() {
    std::vector<Element> out;
    for (Canvas* c : RootCanvases()) {
        LocalRect rect;
        Frame frame;
        RootFrame(*c, rect, frame);
        GameObject& root = c->gameObject();
        out.push_back({&root, c, ToScreen(rect, frame), frame.scale});
        for (Transform* child : root.transform().children())
            Walk(child->gameObject(), *c, rect, frame, out);
    }
    return out;
}

UILayout::Element UILayout::ElementOf(const GameObject& object) {
    // The chain from the root canvas down to the object.
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    if (!root) return {};
    while (!chain.empty() && chain.back() != &root->gameObject()) chain.pop_back();
    LocalRect rect;
    Frame frame;
    RootFrame(*root, rect, frame);
    Element e{const_cast<GameObject*>(&object), root, ToScreen(rect, frame), frame.scale};
    for (size_t i = chain.size() - 1; i-- > 0;) {
        LocalRect childRect;
        Frame childFrame;
        Place(*chain[i], rect, frame, childRect, childFrame);
        e.rect = ToScreen(childRect, childFrame);
        e.pixelsPerUnit = childFrame.scale;
        rect = childRect;
        frame = childFrame;
    }
    return e;
}

ScreenRect UILayout::ScreenRectOf(const GameObject& object) {
    return ElementOf(object).rect;
}

}  // namespace engine
