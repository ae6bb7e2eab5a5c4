/*
 * Computes the screen rectangle of objects under the root canvases. Each object gets a rectangle
 * in its parent's local space and a Frame that maps its own local space to pixels, and both are
 * handed down to its children. Stacks first ask their children's needs from the bottom up, then
 * deal out slots that Place uses instead of anchors. Collect walks whole trees, while ElementOf
 * follows only the chain to one object; both use the same helpers, so a change to the placing
 * rules belongs there.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {

// Local coordinates to screen pixels: p * scale + offset.
struct Frame {
    Vec2 scale{1};
    Vec2 offset{0};
    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    Vec2 Invert(Vec2 p) const { return (p - offset) / scale; }
};

struct LocalRect {
    Vec2 min{0}, max{0};
    Vec2 size() const { return max - min; }
};

// What a child of a stack asks for, in canvas units.
struct Need {
    Vec2 min{0}, pref{0};
    float flexible = 0;
    int shrinkOrder = 0;
};

const StackLayout* StackOf(const GameObject& o) {
    const StackLayout* s = o.GetComponent<StackLayout>();
    return s && s->enabled() ? s : nullptr;
}

// Children left out here take no room and get no slot, so Place positions them by their own safe
// area or anchors. Needs and slots both use this test and must agree on who counts.
bool InStack(const GameObject& child) {
    const LayoutElement* e = child.GetComponent<LayoutElement>();
    return child.activeSelf() && !(e && e->enabled() && e->ignoreLayout) &&
           !child.GetComponent<SafeArea>();
}

int AxisOf(const StackLayout& s) {
    return s.axis == StackLayout::Axis::Horizontal ? 0 : 1;
}

Vec2 PaddingSize(const StackLayout& s) {
    return {s.padding.left + s.padding.right, s.padding.top + s.padding.bottom};
}

Need NeedOf(const GameObject& o);

// A stack's own needs: its children in a run along the axis, the widest across.
Need StackNeed(const GameObject& o, const StackLayout& s) {
    // Axis 0 is x and 1 is y, so one piece of code serves rows and columns.
    const int a = AxisOf(s), c = 1 - a;
    Need n;
    int count = 0;
    for (const Transform* t : o.transform().children()) {
        const GameObject& child = t->gameObject();
        if (!InStack(child)) continue;
        const Need k = NeedOf(child);
        n.pref[a] += k.pref[a];
        n.min[a] += k.min[a];
        n.pref[c] = std::max(n.pref[c], k.pref[c]);
        n.min[c] = std::max(n.min[c], k.min[c]);
        ++count;
    }
    // Gaps lie only between children: three of 100 with spacing 10 need 320 before padding. The
    // minimum takes the smaller of the two spacings, so it cannot ask for wider gaps than the
    // preferred size does.
    if (count > 1) {
        n.pref[a] += s.spacing * static_cast<float>(count - 1);
        n.min[a] += std::min(s.minSpacing, s.spacing) * static_cast<float>(count - 1);
    }
    n.pref += PaddingSize(s);
    n.min += PaddingSize(s);
    return n;
}

Need NeedOf(const GameObject& o) {
    Need n;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    const Vec2 authored = rt ? rt->sizeDelta : Vec2(0);
    const StackLayout* stack = StackOf(o);
    const Need inner = stack ? StackNeed(o, *stack) : Need{authored, authored, 0};
    const LayoutElement* e = o.GetComponent<LayoutElement>();
    const bool own = e && e->enabled();
    // Each axis is settled on its own: a LayoutElement value of 0 or more wins, then the needs of
    // the object's own stack, then its sizeDelta. A negative value means not set.
    for (int i = 0; i < 2; ++i) {
        n.pref[i] = own && e->preferredSize[i] >= 0 ? e->preferredSize[i]
                    : stack                         ? inner.pref[i]
                                                    : authored[i];
        // The minimum is capped at the preferred size, so what a child can give up in StackSlots
        // is never negative. A child with neither a stack nor a set minimum cannot shrink at all.
        n.min[i] = own && e->minSize[i] >= 0 ? std::min(e->minSize[i], n.pref[i])
                   : stack                   ? std::min(inner.min[i], n.pref[i])
                                             : n.pref[i];
    }
    n.flexible = own ? std::max(0.0f, e->flexible) : 0;
    n.shrinkOrder = own ? e->shrinkOrder : 0;
    return n;
}

// Where a stack puts each of its children, in its own local space (y up: a column runs from
// the top down).
std::vector<std::pair<const GameObject*, LocalRect>> StackSlots(const GameObject& o,
                                                                const StackLayout& s,
                                                                const LocalRect& r,
                                                                const Frame& frame) {
    const int a = AxisOf(s), c = 1 - a;
    LocalRect inner{{r.min.x + s.padding.left, r.min.y + s.padding.bottom},
                    {r.max.x - s.padding.right, r.max.y - s.padding.top}};
    // The limits are in screen pixels, so they are brought into the stack's local space, which
    // needs the stack's own frame and not its parent's.
    if (s.keepTo != StackLayout::Keep::Anywhere) {
        const ScreenRect area = s.keepTo == StackLayout::Keep::ModalArea ? UIScreen::modalArea()
                                                                         : UIScreen::layoutArea();
        const Vec2 p0 = frame.Invert({area.x0, area.y0}), p1 = frame.Invert({area.x1, area.y1});
        inner.min = glm::max(inner.min, glm::min(p0, p1));
        // The far corner is kept at or beyond the near one, so an area that misses the stack
        // leaves an empty rectangle and not an inverted one.
        inner.max = glm::max(inner.min, glm::min(inner.max, glm::max(p0, p1)));
    }
    const Vec2 room = glm::max(inner.size(), Vec2(0));
    std::vector<const GameObject*> kids;
    std::vector<Need> needs;
    for (const Transform* t : o.transform().children()) {
        if (!InStack(t->gameObject())) continue;
        kids.push_back(&t->gameObject());
        needs.push_back(NeedOf(t->gameObject()));
    }
    const size_t n = kids.size();
    std::vector<float> length(n);
    float sumPref = 0, sumFlex = 0;
    for (size_t i = 0; i < n; ++i) {
        length[i] = needs[i].pref[a];
        sumPref += needs[i].pref[a];
        sumFlex += needs[i].flexible;
    }
    const float gaps = n > 1 ? static_cast<float>(n - 1) : 0;
    const float least = std::min(s.minSpacing, s.spacing);
    float gap = s.spacing;
    float lead = 0;
    // The preferred sizes fit at full spacing. Spare room goes to flexible children by weight: 80
    // spare with weights 1 and 3 adds 20 and 60. With no weights, align shifts the whole run
    // instead, so 0.5 leads with 40.
    if (sumPref + gap * gaps <= room[a]) {
        const float spare = room[a] - sumPref - gap * gaps;
        if (sumFlex > 0) {
            for (size_t i = 0; i < n; ++i) length[i] += spare * needs[i].flexible / sumFlex;
        } else {
            lead = spare * math::Clamp01(s.align);
        }
    } else if (sumPref + least * gaps <= room[a]) {
        // Only the gaps give way here: three children of 90 in a room of 300 get gaps of 15,
        // whatever the wider spacing asked for.
        gap = gaps > 0 ? (room[a] - sumPref) / gaps : 0;
    } else {
        gap = least;
        // Gaps are at their least and still this much is lacking, so the children themselves must
        // shrink.
        float short_ = sumPref + gap * gaps - room[a];
        // Highest orders give first; within one, each child by its share of what it can give.
        std::vector<int> orders;
        for (const Need& k : needs) orders.push_back(k.shrinkOrder);
        std::sort(orders.begin(), orders.end(), std::greater<>());
        orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
        for (int order : orders) {
            float give = 0;
            for (size_t i = 0; i < n; ++i)
                if (needs[i].shrinkOrder == order) give += needs[i].pref[a] - needs[i].min[a];
            // The fraction of its slack that each child of this order gives up. Short by 40, with
            // children able to give 60 and 20, it is 0.5, so they lose 30 and 10. It stops at 1,
            // which leaves them at their minimum and passes the rest to the next order.
            const float k = give > 0 ? std::min(1.0f, short_ / give) : 0;
            for (size_t i = 0; i < n; ++i)
                if (needs[i].shrinkOrder == order)
                    length[i] -= (needs[i].pref[a] - needs[i].min[a]) * k;
            short_ -= give * k;
            if (short_ <= 0) break;
        }
        float used = gap * gaps;
        for (size_t i = 0; i < n; ++i) used += length[i];
        // Even at their least they do not fit: keep the run centred, spilling both ways.
        if (used > room[a]) lead = (room[a] - used) / 2;
    }
    std::vector<std::pair<const GameObject*, LocalRect>> slots;
    float at = lead;
    for (size_t i = 0; i < n; ++i) {
        float across = s.fillCross ? room[c] : std::min(needs[i].pref[c], room[c]);
        // The minimum wins over the room, so a child may stick out across the stack; crossAlign
        // then decides on which side.
        across = std::max(across, needs[i].min[c]);
        const float crossAt = inner.min[c] + (room[c] - across) * math::Clamp01(s.crossAlign);
        LocalRect slot;
        if (a == 0) {
            slot.min = {inner.min.x + at, crossAt};
            slot.max = {slot.min.x + length[i], crossAt + across};
        } else {
            // A column fills downwards, so the top edge is found first and the bottom edge is
            // measured from it.
            slot.max = {crossAt + across, inner.max.y - at};
            slot.min = {crossAt, slot.max.y - length[i]};
        }
        slots.push_back({kids[i], slot});
        at += length[i] + gap;
    }
    return slots;
}

ScreenRect AreaOf(const SafeArea& safe) {
    return safe.region == SafeArea::Region::Safe    ? UIScreen::safeArea()
           : safe.region == SafeArea::Region::Panel ? UIScreen::panelRect()
                                                    : UIScreen::layoutArea();
}

// The object's rectangle in its parent's local space, and the frame its children live in.
// `slot` is where its parent's stack put it, if it did.
void Place(const GameObject& o, const LocalRect& parent, const Frame& parentFrame,
           const LocalRect* slot, LocalRect& rect, Frame& frame) {
    const Vec2 size = parent.max - parent.min;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    Vec2 pivotPoint;
    // The first match decides: an enabled SafeArea beats a stack slot, and a slot beats the
    // object's own anchors.
    if (const SafeArea* safe = o.GetComponent<SafeArea>(); safe && safe->enabled()) {
        const ScreenRect area = AreaOf(*safe);
        const Vec2 a = parentFrame.Invert({area.x0, area.y0});
        const Vec2 b = parentFrame.Invert({area.x1, area.y1});
        rect.min = glm::min(a, b) + Vec2(safe->margin.left, safe->margin.bottom);
        rect.max = glm::max(a, b) - Vec2(safe->margin.right, safe->margin.top);
        // Margins larger than the area leave an empty rectangle at the lower-left corner, not an
        // inverted one.
        rect.max = glm::max(rect.max, rect.min);
        pivotPoint = (rect.min + rect.max) * 0.5f;
    } else if (slot) {
        rect = *slot;
        pivotPoint = rect.min + rect.size() * (rt ? rt->pivot : Vec2(0.5f));
    } else if (rt) {
        const Vec2 a0 = parent.min + size * rt->anchorMin;
        const Vec2 a1 = parent.min + size * rt->anchorMax;
        // sizeDelta is added to the span between the anchors. In a parent 400 wide, anchors 0 and
        // 1 with a sizeDelta of -40, a centred pivot and no offset give a width of 360, from 20 to
        // 380.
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
    // The offset keeps the pivot where it was while the scale acts around it: with the pivot at
    // 100 and a scale of 2, local 100 stays at 100 and 110 goes to 120 in the parent's space.
    frame.offset = parentFrame.Apply(pivotPoint - pivotPoint * s);
}

ScreenRect ToScreen(const LocalRect& r, const Frame& f) {
    const Vec2 a = f.Apply(r.min), b = f.Apply(r.max);
    // A negative scale swaps the corners, so they are sorted again.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool IsRootCanvas(const Canvas& c) {
    // A canvas on any ancestor counts, enabled or not.
    for (const Transform* t = c.gameObject().transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

// A root canvas covers the frame (in a portrait window, the letterboxed landscape frame), or
// with a SafeArea of its own, that area.
void RootFrame(const Canvas& c, LocalRect& rect, Frame& frame) {
    const ScreenRect f = UIScreen::frame();
    const float k = c.ScaleFactor();
    rect.min = {0, 0};
    // The size is in canvas units: a frame 1920 wide at a factor of 1.5 is 1280 units.
    rect.max = {f.width() / k, f.height() / k};
    frame.scale = Vec2(k);
    frame.offset = {f.x0, f.y0};
    // The frame is set before this because Invert uses it. The safe area changes only the
    // rectangle, so the canvas keeps its unit size and origin.
    if (const SafeArea* safe = c.gameObject().GetComponent<SafeArea>(); safe && safe->enabled()) {
        const ScreenRect a = AreaOf(*safe);
        rect.min = frame.Invert({a.x0, a.y0}) + Vec2(safe->margin.left, safe->margin.bottom);
        rect.max = frame.Invert({a.x1, a.y1}) - Vec2(safe->margin.right, safe->margin.top);
        rect.max = glm::max(rect.max, rect.min);
    }
}

void Walk(GameObject& o, const Canvas& canvas, const LocalRect& parent, const Frame& parentFrame,
          const LocalRect* slot, std::vector<UILayout::Element>& out) {
    // An inactive object drops its whole subtree from the list.
    if (!o.activeSelf()) return;
    LocalRect rect;
    Frame frame;
    Place(o, parent, parentFrame, slot, rect, frame);
    // Added before its children, so parents come earlier in the list than what lies inside them.
    out.push_back({&o, &canvas, ToScreen(rect, frame), frame.scale});
    const StackLayout* stack = StackOf(o);
    const auto slots = stack ? StackSlots(o, *stack, rect, frame)
                             : std::vector<std::pair<const GameObject*, LocalRect>>{};
    for (Transform* child : o.transform().children()) {
        const LocalRect* s = nullptr;
        // Bound by reference, since s must point into slots and not at a copy that ends with the
        // loop. It stays null for a child that the stack leaves out.
        for (const auto& [kid, r] : slots)
            if (kid == &child->gameObject()) s = &r;
        Walk(child->gameObject(), canvas, rect, frame, s, out);
    }
}

}  // namespace

std::vector<Canvas*> UILayout::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::all()) {
        const GameObject& o = c->gameObject();
        if (c->enabled() && o.activeInHierarchy() && !o.isDestroyPending() && IsRootCanvas(*c))
            roots.push_back(c);
    }
    // A stable sort, so canvases of equal order keep the sequence in which Canvas::all() lists
    // them.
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
        // The root is placed by RootFrame and not by Place, so its own anchors and local scale are
        // not applied.
        out.push_back({&root, c, ToScreen(rect, frame), frame.scale});
        const StackLayout* stack = StackOf(root);
        const auto slots = stack ? StackSlots(root, *stack, rect, frame)
                                 : std::vector<std::pair<const GameObject*, LocalRect>>{};
        for (Transform* child : root.transform().children()) {
            const LocalRect* s = nullptr;
            for (const auto& [kid, r] : slots)
                if (kid == &child->gameObject()) s = &r;
            Walk(child->gameObject(), *c, rect, frame, s, out);
        }
    }
    return out;
}

UILayout::Element UILayout::ElementOf(const GameObject& object) {
    // The chain from the root canvas down to the object.
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        // Overwritten on the way up, so the topmost canvas is the one that remains.
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    // An object under no canvas gets a default Element.
    if (!root) return {};
    while (!chain.empty() && chain.back() != &root->gameObject()) chain.pop_back();
    LocalRect rect;
    Frame frame;
    RootFrame(*root, rect, frame);
    Element e{const_cast<GameObject*>(&object), root, ToScreen(rect, frame), frame.scale};
    // The chain runs from the object at index 0 to the root at the end, so this goes down from the
    // root's child. For the root itself the loop does not run, and the Element made above is the
    // answer.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        LocalRect childRect;
        Frame childFrame;
        std::optional<LocalRect> slot;
        if (const StackLayout* stack = StackOf(*chain[i + 1]))
            for (const auto& [kid, r] : StackSlots(*chain[i + 1], *stack, rect, frame))
                if (kid == chain[i]) slot = r;
        // The parent's slots are worked out afresh at each level, so the result follows the
        // present state of the siblings, at the cost of measuring them on every call.
        Place(*chain[i], rect, frame, slot ? &*slot : nullptr, childRect, childFrame);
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
