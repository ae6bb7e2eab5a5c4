/*
 * Turns one furniture symbol of a level plan into a solid, static object put together from boxes
 * and cylinders. The level's settings give a style of colours and switches, the symbol picks the
 * function that adds the parts, and the neighbouring cells decide which way the piece faces.
 * Collision is a single box on the outer object, while the visible parts hang under a child that
 * may lean. What looks random comes from a hash of the cell's position, so the same plan builds
 * the same furniture every time.
 */
#include "content/levels/HouseFurniture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/levels/HouseGeometry.h"
#include "content/objects/Primitive.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using Shape = engine::MeshRenderer::Shape;

Color Rgb(const std::array<float, 3>& c, float scale = 1) {
    return {c[0] * scale, c[1] * scale, c[2] * scale, 1};
}
// Runs from `a` at t = 0 to `b` at t = 1. Alpha is set to 1 whatever the inputs hold, unlike
// Shade, which keeps it.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
// Nothing is clamped: a factor above 1 brightens, as the wardrobe's doors do with 1.1.
Color Shade(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

// A small deterministic hash in [0, 1): books' colours, the lean of a rotten chair.
float Hash(int a, int b, int c) {
    // The arithmetic is unsigned, so overflow simply wraps. The order of the arguments matters,
    // since each has its own multiplier; callers swap them to draw different values from the same
    // numbers.
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
                 static_cast<uint32_t>(c) * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 16 bits, so the largest result is 65535 / 65536 and 1 is never reached.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

// What a furniture set makes of the pieces.
struct Style {
    Color wood, fabric, linen, metal, sheet, trim;
    const char* woodTexture = "wood";
    bool tubular = false;  // iron or steel tube frames: clinic and orphanage beds and chairs
    bool sheets = false;   // dust sheets over the big pieces: a house shut up, or hers
    bool gilt = false;     // gold trim and handles
    bool embers = false;   // charred, with a glow still in the cracks
    bool books = true;     // shelves hold books (else jars and boxes)
    float lean = 0;        // degrees a piece may lean (warped floors, a fire)
};

// Fills in defaults from the level's palette first, then lets the named set override some of them.
// A name without a branch here, such as "cottage", keeps the defaults. Colours derived from wood
// or fabric are computed before the overrides, so changing the wood in a branch does not change
// the trim with it.
Style StyleOf(const LevelSettings& s) {
    const Palette& p = s.palette;
    Style st;
    st.wood = Rgb(p.wood);
    st.fabric = Rgb(p.fabric);
    // Three quarters of the way from the fabric to an off-white: a red of 0.4 becomes 0.4 + 0.45 *
    // 0.75, about 0.74.
    st.linen = Mix(Rgb(p.fabric), {0.85f, 0.83f, 0.78f, 1}, 0.75f);
    st.metal = {0.55f, 0.57f, 0.6f, 1};
    st.sheet = {0.78f, 0.76f, 0.72f, 1};
    st.trim = Shade(Rgb(p.wood), 0.7f);
    const std::string& set = s.furniture;
    if (set == "farm") {
        st.lean = 1.5f;
    } else if (set == "townhouse") {
        st.sheets = true;
    } else if (set == "clinic") {
        st.tubular = true;
        st.woodTexture = "metal";
        // Relies on the metal colour set above; 70% of it goes into what the pieces use as wood.
        st.wood = Mix(st.wood, st.metal, 0.7f);
        st.trim = {0.85f, 0.86f, 0.84f, 1};
        st.books = false;
    } else if (set == "school") {
        st.trim = {0.08f, 0.08f, 0.1f, 1};  // ink black
    } else if (set == "lakehouse") {
        st.lean = 4;
        st.trim = Mix(st.wood, st.fabric, 0.5f);
    } else if (set == "mansion") {
        st.gilt = true;
        st.trim = {0.78f, 0.6f, 0.22f, 1};
    } else if (set == "orphanage") {
        st.tubular = true;
        st.metal = {0.86f, 0.84f, 0.82f, 1};  // white-painted iron
    } else if (set == "burned") {
        st.embers = true;
        st.lean = 7;
        // Linen was mixed from the fabric before it was darkened, so it needs a darkening of its
        // own.
        st.wood = Shade(st.wood, 0.45f);
        st.fabric = Shade(st.fabric, 0.5f);
        st.linen = Shade(st.linen, 0.45f);
        st.books = false;
    } else if (set == "hollow") {
        st.sheets = true;
        st.sheet = {0.86f, 0.85f, 0.8f, 1};
        st.trim = {0.05f, 0.05f, 0.05f, 1};
    }
    return st;
}

// The pieces are built in the frame of their cell: origin on the floor at the cell's centre,
// +Z the front (away from the wall it stands against), +Y up.
class Piece {
  public:
    // Keeps references to the root and the style, not copies, so both must outlive the Piece.
    Piece(GameObject& root, const Style& style, int seed) : root_(root), st_(style), seed_(seed) {}

    engine::MeshRenderer& Box(const Vec3& centre, const Vec3& size, Color color,
                              const char* texture = "") {
        return Add(Shape::Box, centre, size, color, texture);
    }
    // An upright round post from the floor (or `base`) up `height` m.
    engine::MeshRenderer& Post(float x, float z, float radius, float height, Color color,
                               float base = 0) {
        // A cylinder's scale takes half the height, where a box takes the whole: a post 0.9 m high
        // is scaled to 0.45 and centred 0.45 m above its base.
        return Add(Shape::Cylinder, {x, base + height / 2, z}, {2 * radius, height / 2, 2 * radius},
                   color, "");
    }
    // A round rail along X at height y.
    engine::MeshRenderer& Rail(float y, float z, float radius, float length, Color color) {
        auto& r = Add(Shape::Cylinder, {0, y, z}, {2 * radius, length / 2, 2 * radius}, color, "");
        // The cylinder stands along Y, so its length is given as a height and a quarter turn about
        // Z lays it along X.
        r.transform().SetLocalEulerAngles({0, 0, 90});
        return r;
    }
    // Four legs under a top of `w` x `d`, `h` high, inset by `inset`.
    void Legs(float w, float d, float h, float thick, float inset, Color color) {
        // The inset is measured to a leg's centre: a 0.95 m top with 0.08 puts the legs at 0.395
        // either side. Tubular sets ignore `color` and use metal posts with a radius of 0.4 times
        // the thickness.
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const float x = sx * (w / 2 - inset), z = sz * (d / 2 - inset);
                if (st_.tubular)
                    Post(x, z, thick * 0.4f, h, st_.metal);
                else
                    Box({x, h / 2, z}, {thick, h, thick}, color, st_.woodTexture);
            }
    }
    // A faint glow of embers along an edge of a burned piece.
    void Embers(const Vec3& at, const Vec3& size) {
        // Does nothing in sets without embers, so the pieces can call it without checking the set.
        if (!st_.embers) return;
        auto& r = Box(at, size, {0.2f, 0.05f, 0.02f, 1});
        r.material.emissive = {0.55f, 0.16f, 0.03f, 1};
    }
    // A dust sheet thrown over a piece of `size` (its footprint and height).
    void Sheet(const Vec3& size) {
        // The box is 0.04 m taller than the piece and raised by 0.02, so its lower face stays on
        // the floor and the extra height goes on top.
        Box({0, size.y / 2 + 0.02f, 0}, {size.x + 0.06f, size.y + 0.04f, size.z + 0.06f}, st_.sheet,
            "linen");
        // The folds at its hem.
        for (float x : {-0.3f, 0.0f, 0.3f})
            Box({x * size.x, 0.06f, size.z / 2 + 0.035f}, {0.08f, 0.12f, 0.02f},
                Shade(st_.sheet, 0.85f), "linen");
    }
    float Rand(int k) const { return Hash(seed_, k, 7); }
    const Style& style() const { return st_; }

  private:
    engine::MeshRenderer& Add(Shape shape, const Vec3& centre, const Vec3& size, Color color,
                              const char* texture) {
        // Parts are numbered in the order they are added, which gives them distinct names under
        // one root.
        engine::MeshRenderer& r =
            Primitive(root_, "Part" + std::to_string(parts_++), shape, centre, size, color);
        r.material.texture = texture;
        // Two repeats of the texture per metre, never fewer than one: a width of 0.95 m gives 1.9,
        // a 0.05 m edge gives 1. The depth is left out.
        r.material.tiling = {std::max(1.0f, size.x * 2), std::max(1.0f, size.y * 2)};
        r.SetStatic(true);
        return r;
    }

    GameObject& root_;
    const Style& st_;
    int seed_;
    int parts_ = 0;
};

void Table(Piece& k, const std::string& set) {
    const Style& st = k.style();
    // The sheet replaces the whole table, so nothing below is built under it.
    if (st.sheets) {
        k.Sheet({0.95f, 0.76f, 0.95f});
        return;
    }
    const float h = set == "school" ? 0.7f : 0.75f;
    // `h` is the height of the upper face: at 0.75 the board spans 0.70 to 0.75, and the legs end
    // at its underside. Things put on the table start from `h`.
    k.Box({0, h - 0.025f, 0}, {0.95f, 0.05f, 0.95f}, st.wood, st.woodTexture);
    k.Box({0, h - 0.09f, 0}, {0.85f, 0.08f, 0.85f}, Shade(st.wood, 0.8f), st.woodTexture);
    k.Legs(0.95f, 0.95f, h - 0.05f, set == "farm" ? 0.1f : 0.06f, 0.08f, Shade(st.wood, 0.85f));
    if (st.gilt) k.Box({0, h - 0.13f, 0}, {0.87f, 0.02f, 0.87f}, st.trim);
    // What stands on it.
    if (set == "school") {
        k.Box({-0.2f, h + 0.02f, 0.1f}, {0.22f, 0.04f, 0.3f}, {0.3f, 0.12f, 0.1f, 1});  // a book
        k.Post(0.25f, -0.2f, 0.03f, 0.05f, st.trim, h);                                 // inkwell
    } else if (set == "clinic") {
        k.Box({0.1f, h + 0.01f, 0}, {0.4f, 0.02f, 0.3f}, st.metal, "metal");  // a steel tray
    } else if (set == "mansion" || set == "hollow") {
        for (float x : {-0.2f, 0.2f}) {  // candlesticks
            k.Post(x, 0, 0.03f, 0.22f, set == "mansion" ? st.trim : Color{0.9f, 0.88f, 0.8f, 1}, h);
            auto& flame = k.Box({x, h + 0.26f, 0}, {0.02f, 0.04f, 0.02f}, {1, 0.8f, 0.4f, 1});
            flame.material.emissive = {1, 0.7f, 0.3f, 1};
        }
    } else if (set == "cottage" || set == "farm" || set == "lakehouse") {
        k.Post(0.15f, 0.1f, 0.09f, 0.12f, Mix(st.fabric, {0.9f, 0.9f, 0.85f, 1}, 0.5f),
               h);  // a bowl
    }
    k.Embers({0.3f, h, 0.47f}, {0.3f, 0.015f, 0.02f});
}

void Chair(Piece& k, const std::string& set) {
    const Style& st = k.style();
    const float seat = set == "school" ? 0.4f : 0.45f;
    // The seat is centred on `seat` and 0.05 thick, so the legs stop 0.025 lower, at its
    // underside.
    k.Box({0, seat, 0}, {0.44f, 0.05f, 0.44f}, st.wood, st.woodTexture);
    k.Legs(0.44f, 0.44f, seat - 0.025f, 0.045f, 0.04f, Shade(st.wood, 0.85f));
    // The back, behind the sitter (-Z).
    if (st.tubular) {
        // The back posts start at the seat's height, through Post's last argument, instead of at
        // the floor.
        for (float x : {-0.19f, 0.19f}) k.Post(x, -0.19f, 0.018f, 0.45f, st.metal, seat);
        k.Rail(seat + 0.4f, -0.19f, 0.02f, 0.42f, st.metal);
    } else {
        for (float x : {-0.19f, 0.19f})
            k.Box({x, seat + 0.25f, -0.2f}, {0.045f, 0.5f, 0.045f}, st.wood, st.woodTexture);
        k.Box({0, seat + 0.42f, -0.2f}, {0.4f, 0.14f, 0.03f}, st.wood, st.woodTexture);
        if (set != "farm" && set != "school")
            k.Box({0, seat + 0.2f, -0.2f}, {0.3f, 0.06f, 0.025f}, st.trim, st.woodTexture);
    }
    if (set == "mansion" || set == "townhouse" || set == "cottage")
        k.Box({0, seat + 0.04f, 0.01f}, {0.4f, 0.04f, 0.4f}, st.fabric, "fabric");  // a cushion
    k.Embers({0, seat + 0.03f, 0.22f}, {0.3f, 0.01f, 0.01f});
}

// Builds one of two frames, iron or wooden, then the same bedding on either. Unlike the table,
// wardrobe and sofa, a bed gets no dust sheet in the sets that have them.
void Bed(Piece& k, const std::string& set) {
    const Style& st = k.style();
    if (st.tubular) {
        // An iron bed: posts, rails, a thin mattress on a wire frame.
        for (float x : {-0.45f, 0.45f}) {
            k.Post(x, -0.45f, 0.025f, 0.95f, st.metal);
            k.Post(x, 0.45f, 0.025f, 0.6f, st.metal);
        }
        k.Rail(0.9f, -0.45f, 0.025f, 0.9f, st.metal);
        k.Rail(0.55f, -0.45f, 0.02f, 0.9f, st.metal);
        k.Rail(0.55f, 0.45f, 0.025f, 0.9f, st.metal);
        // The bars start at the lower rail's height, 0.55, and rise 0.35 to the upper rail at 0.9.
        for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})  // the headboard's bars
            k.Post(x, -0.45f, 0.01f, 0.35f, st.metal, 0.55f);
        k.Box({0, 0.35f, 0}, {0.88f, 0.04f, 0.9f}, st.metal, "metal");
    } else {
        k.Box({0, 0.2f, 0}, {0.96f, 0.26f, 0.96f}, st.wood, st.woodTexture);
        k.Box({0, 0.55f, -0.46f}, {0.96f, 0.9f, 0.05f}, Shade(st.wood, 0.9f), st.woodTexture);
        k.Box({0, 0.4f, 0.46f}, {0.96f, 0.45f, 0.05f}, Shade(st.wood, 0.9f), st.woodTexture);
        if (st.gilt) k.Box({0, 0.98f, -0.46f}, {0.96f, 0.04f, 0.06f}, st.trim);
    }
    // The upper face of the frame just built: 0.35 + 0.02 for the iron one, 0.2 + 0.13 for the
    // wooden one. The bedding is stacked from here, so a change to either frame's height must be
    // made here too.
    const float top = st.tubular ? 0.37f : 0.33f;
    k.Box({0, top + 0.07f, 0.02f}, {0.86f, 0.14f, 0.86f}, st.linen, "linen");  // mattress
    k.Box({0, top + 0.18f, -0.3f}, {0.5f, 0.09f, 0.2f}, Mix(st.linen, {1, 1, 1, 1}, 0.3f),
          "linen");                                                            // pillow
    k.Box({0, top + 0.16f, 0.14f}, {0.9f, 0.05f, 0.6f}, st.fabric, "fabric");  // blanket
    k.Box({0, top + 0.02f, 0.44f}, {0.9f, 0.22f, 0.02f}, Shade(st.fabric, 0.85f), "fabric");
    if (st.sheets && set == "hollow") {
        // Her bed: a doll left on the pillow.
        k.Box({0.12f, top + 0.28f, -0.3f}, {0.08f, 0.12f, 0.05f}, {0.9f, 0.88f, 0.84f, 1});
        // Starts where the doll's body ends: 0.28 plus half of its 0.12 height is 0.34 above the
        // frame.
        k.Post(0.12f, -0.3f, 0.035f, 0.06f, {0.05f, 0.05f, 0.05f, 1}, top + 0.34f);
    }
    k.Embers({-0.3f, top + 0.2f, 0.3f}, {0.25f, 0.02f, 0.2f});
}

void Bookshelf(Piece& k, const std::string& set, int seed) {
    const Style& st = k.style();
    // z comes to -0.225, so the case reaches from -0.45 at the wall to 0 at the front, inside the
    // collider that FootprintOf gives it.
    const float w = 0.95f, d = 0.45f, h = 2.0f, z = -0.25f + d / 2 - 0.2f;
    const Color frame = st.wood;
    k.Box({-w / 2 + 0.02f, h / 2, z}, {0.04f, h, d}, frame, st.woodTexture);
    k.Box({w / 2 - 0.02f, h / 2, z}, {0.04f, h, d}, frame, st.woodTexture);
    k.Box({0, h - 0.02f, z}, {w, 0.04f, d}, frame, st.woodTexture);
    k.Box({0, h / 2, z - d / 2 + 0.01f}, {w, h, 0.02f}, Shade(frame, 0.6f), st.woodTexture);
    if (st.gilt) k.Box({0, h + 0.03f, z + 0.02f}, {w + 0.04f, 0.06f, d + 0.04f}, st.trim);
    // Boards sit at 0.05, 0.49, 0.93, 1.37 and 1.81. The loop leaves after the fifth board, so
    // that one stays empty.
    for (int shelf = 0; shelf < 5; ++shelf) {
        const float y = 0.05f + 0.44f * static_cast<float>(shelf);
        k.Box({0, y, z}, {w - 0.06f, 0.03f, d - 0.02f}, Shade(frame, 0.9f), st.woodTexture);
        if (shelf == 4) break;
        // What the shelf holds: books of the house's colours, or jars and boxes.
        float x = -w / 2 + 0.06f;
        // Fills from the left until the row comes near the right side or nine turns are used up; a
        // gap uses a turn as well.
        for (int b = 0; x < w / 2 - 0.1f && b < 9; ++b) {
            const float r = Hash(seed, shelf, b);
            if (r < 0.12f) {  // a gap
                x += 0.08f;
                continue;
            }
            // One hash value sets both the width and part of the colour. Values under 0.12 were
            // taken as gaps, so a book is 0.046 to 0.09 m wide; 0.5 gives 0.065.
            const float bw = st.books ? 0.04f + 0.05f * r : 0.09f + 0.06f * r;
            // A book is at most 0.36 m high, which fits the 0.41 m between one board and the next.
            const float bh = st.books ? 0.24f + 0.12f * Hash(seed, b, shelf) : 0.12f + 0.1f * r;
            const Color c = st.books ? Mix(Mix(st.fabric, st.trim, r), {0.5f, 0.45f, 0.35f, 1},
                                           0.4f * Hash(b, seed, shelf))
                                     : (set == "clinic" ? Color{0.75f, 0.8f, 0.78f, 1}
                                                        : Shade(st.wood, 0.6f + 0.4f * r));
            // x is the item's left edge, hence the half width; 0.015 is half the board's
            // thickness, so the item stands on the board.
            k.Box({x + bw / 2, y + 0.015f + bh / 2, z + 0.02f}, {bw, bh, d - 0.12f}, c);
            x += bw + 0.006f;
        }
    }
    k.Embers({0, 1.2f, z + d / 2}, {0.6f, 0.02f, 0.01f});
}

void Wardrobe(Piece& k, const std::string& set) {
    const Style& st = k.style();
    const float w = 0.95f, d = 0.62f, h = 2.05f, z = -0.04f;
    if (st.sheets) {
        k.Sheet({w, h, d});
        return;
    }
    // The body reaches up to 2.06 m and the cornice to 2.10, the height of the wardrobe's
    // collider.
    k.Box({0, h / 2 + 0.06f, z}, {w, h - 0.1f, d}, st.wood, st.woodTexture);
    k.Box({0, h + 0.02f, z}, {w + 0.05f, 0.06f, d + 0.05f}, Shade(st.wood, 0.8f),
          st.woodTexture);  // the cornice
    for (float x : {-w / 2 + 0.05f, w / 2 - 0.05f})
        for (float zz : {z - d / 2 + 0.05f, z + d / 2 - 0.05f})
            k.Box({x, 0.04f, zz}, {0.07f, 0.08f, 0.07f}, Shade(st.wood, 0.7f));  // feet
    // Two doors, a little proud, with handles.
    const float front = z + d / 2 + 0.01f;
    for (float x : {-w / 4, w / 4}) {
        k.Box({x, h / 2 + 0.06f, front}, {w / 2 - 0.04f, h - 0.2f, 0.02f}, Shade(st.wood, 1.1f),
              st.woodTexture);
        k.Box({x, h / 2 + 0.06f, front + 0.012f}, {w / 2 - 0.16f, h - 0.5f, 0.01f},
              Shade(st.wood, 0.85f), st.woodTexture);
        // A quarter of the door's offset puts both handles close to the middle, about 0.06 m
        // either side of where the doors meet.
        k.Box({x * 0.25f, 1.05f, front + 0.03f}, {0.02f, 0.12f, 0.03f},
              st.gilt ? st.trim : (set == "clinic" ? st.metal : Shade(st.trim, 0.8f)));
    }
    if (set == "clinic")  // a red cross on the cabinet
        for (const Vec3& s : {Vec3(0.18f, 0.05f, 0.01f), Vec3(0.05f, 0.18f, 0.01f)})
            k.Box({-w / 4, 1.6f, front + 0.02f}, s, {0.6f, 0.08f, 0.06f, 1});
    k.Embers({0, 0.6f, front + 0.02f}, {0.5f, 0.02f, 0.01f});
}

void Sofa(Piece& k, const std::string& set) {
    const Style& st = k.style();
    if (st.sheets) {
        k.Sheet({0.96f, 0.82f, 0.82f});
        return;
    }
    const Color f = st.fabric;
    k.Box({0, 0.24f, 0.02f}, {0.96f, 0.3f, 0.8f}, Shade(f, 0.85f), "fabric");
    // Cushions of 0.42 m centred at 0.22 leave a 0.02 m gap between them, and their outer edges
    // run a little way into the arms.
    for (float x : {-0.22f, 0.22f})
        k.Box({x, 0.44f, 0.06f}, {0.42f, 0.12f, 0.62f}, f, "fabric");          // seat cushions
    k.Box({0, 0.62f, -0.3f}, {0.96f, 0.6f, 0.2f}, Shade(f, 0.92f), "fabric");  // back
    for (float x : {-0.44f, 0.44f})
        k.Box({x, 0.5f, 0.02f}, {0.1f, 0.3f, 0.8f}, Shade(f, 0.8f), "fabric");  // arms
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.33f, 0.37f}) k.Box({x, 0.04f, z}, {0.06f, 0.08f, 0.06f}, st.wood);
    // The strips lie on the arms, whose upper faces are at 0.5 + 0.15 = 0.65.
    if (st.gilt)
        for (float x : {-0.44f, 0.44f}) k.Box({x, 0.66f, 0.02f}, {0.11f, 0.02f, 0.81f}, st.trim);
    if (set == "cottage" || set == "lakehouse" || set == "orphanage")
        k.Box({0.3f, 0.55f, -0.12f}, {0.22f, 0.22f, 0.08f}, Mix(f, st.linen, 0.6f),
              "fabric");  // a cushion
    k.Embers({0, 0.5f, 0.4f}, {0.4f, 0.02f, 0.02f});
}

void Crate(Piece& k, const std::string& set) {
    const Style& st = k.style();
    const Color c =
        set == "clinic" ? Color{0.6f, 0.58f, 0.5f, 1} : Mix(st.wood, {0.5f, 0.4f, 0.25f, 1}, 0.5f);
    // The core's faces are 0.39 out from the centre, the slats' 0.40 and the corner posts' 0.405.
    // The small steps keep the faces from lying in one plane, where they would flicker.
    k.Box({0, 0.4f, 0}, {0.78f, 0.78f, 0.78f}, c, "wood");
    // Slats and corner posts, a shade darker, a little proud of the faces.
    for (float y : {0.12f, 0.4f, 0.68f})
        k.Box({0, y, 0}, {0.8f, 0.08f, 0.8f}, Shade(c, 0.8f), "wood");
    for (float x : {-0.37f, 0.37f})
        for (float z : {-0.37f, 0.37f}) k.Box({x, 0.4f, z}, {0.07f, 0.8f, 0.07f}, Shade(c, 0.7f));
    if (set == "farm") k.Box({0, 0.82f, 0}, {0.7f, 0.06f, 0.7f}, {0.7f, 0.6f, 0.3f, 1});  // hay
    k.Embers({0.2f, 0.8f, 0.2f}, {0.3f, 0.01f, 0.3f});
}

struct Footprint {
    Vec3 size, centre;  // the collider, in the piece's frame
};

// One box stands in for all of a piece's parts. Its centre is half its height up, so it rests on
// the floor; keep the two in step when changing a size. It need not cover the whole look: a
// chair's stops at 0.5 m, while the back goes higher.
Footprint FootprintOf(char s) {
    switch (s) {
        case 'T':
            return {{0.95f, 0.78f, 0.95f}, {0, 0.39f, 0}};
        case 'h':
            return {{0.5f, 0.5f, 0.5f}, {0, 0.25f, 0}};
        case '=':
            return {{0.98f, 0.5f, 0.98f}, {0, 0.25f, 0}};
        case 'H':
            return {{0.95f, 2.0f, 0.5f}, {0, 1.0f, -0.2f}};
        case 'O':
            return {{0.95f, 2.1f, 0.7f}, {0, 1.05f, -0.04f}};
        case '~':
            return {{0.98f, 0.6f, 0.85f}, {0, 0.3f, 0}};
        // Reached for the crate, since BuildFurniturePiece turns away symbols outside its list.
        default:
            return {{0.8f, 0.8f, 0.8f}, {0, 0.4f, 0}};
    }
}

bool IsWallLike(char s) {
    return s == '#' || s == 'W';
}

// The turn (degrees about up) that puts a piece's back to the nearest wall, or a chair's front
// to the table beside it.
float Turn(const LevelPlan& plan, GridPos p, char s) {
    // Looks at the four direct neighbours in a fixed order, and the first match wins, so a piece
    // in a corner gets its back to the lower row before the lower column.
    auto at = [&](int dc, int dr) { return plan.At({p.col + dc, p.row + dr}); };
    const GridPos sides[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    if (s == 'h')
        for (GridPos d : sides)
            if (at(d.col, d.row) == 'T')
                return glm::degrees(
                    std::atan2(static_cast<float>(d.col), static_cast<float>(d.row)));
    // The signs are reversed to face away from the wall: with the wall at column - 1 this is
    // atan2(1, 0), a turn of 90 degrees, and the front looks along +X. The chair's case above
    // keeps the signs, to face the table.
    for (GridPos d : sides)
        if (IsWallLike(at(d.col, d.row)))
            return glm::degrees(std::atan2(-static_cast<float>(d.col), -static_cast<float>(d.row)));
    // With no wall beside it, the piece keeps its front along +Z.
    return 0;
}

}  // namespace

// Builds the piece in three layers: the outer object holds the position, the turn and the
// collider, "Look" under it holds the lean, and the parts go under that.
void BuildFurniturePiece(engine::GameObject& parent, const LevelPlan& plan, GridPos p) {
    const char s = plan.At(p);
    // A cell with any other symbol adds nothing, so callers need not sort the cells first.
    if (std::string("Th=HO~+").find(s) == std::string::npos) return;
    const LevelSettings& settings = plan.settings;
    const Style style = StyleOf(settings);
    GameObject& piece = engine::CreateGameObject(
        "Furniture_" + std::to_string(p.col) + "_" + std::to_string(p.row), &parent.transform());
    piece.transform().SetLocalPosition(CellCentre(p));
    piece.transform().SetLocalEulerAngles({0, Turn(plan, p, s), 0});
    const Footprint f = FootprintOf(s);
    engine::ColliderDef def = engine::colliders::Box(f.size, f.centre);
    def.isStatic = true;
    piece.AddComponent<engine::Collider>(def);

    // The look leans where the set's floors are warped; what it collides with does not.
    GameObject& look = engine::CreateGameObject("Look", &piece.transform());
    // Differs from cell to cell as long as rows stay within 0 to 130: column 3, row 5 gives 398.
    const int seed = p.col * 131 + p.row;
    if (style.lean > 0) {
        const float lean = style.lean * (s == 'H' || s == 'O' ? 0.25f : 1.0f);  // tall ones less
        // The hash is recentred around 0. With a lean of 7, `a` stays within 7 degrees either way
        // and `b` within 3.5; a bookshelf or wardrobe gets a quarter of that, 1.75 and 0.875.
        const float a = (Hash(seed, 1, 2) - 0.5f) * 2 * lean;
        const float b = (Hash(seed, 3, 4) - 0.5f) * lean;
        look.transform().SetLocalEulerAngles({b, 0, a});
    }
    // Borrows `look` and `style`, which both last until the function returns.
    Piece kit(look, style, seed);
    const std::string& set = settings.furniture;
    switch (s) {
        case 'T':
            Table(kit, set);
            break;
        case 'h':
            Chair(kit, set);
            break;
        case '=':
            Bed(kit, set);
            break;
        case 'H':
            Bookshelf(kit, set, seed);
            break;
        case 'O':
            Wardrobe(kit, set);
            break;
        case '~':
            Sofa(kit, set);
            break;
        // The symbol list above leaves just '+' for this case; a new symbol needs its own case
        // here and in FootprintOf, or it becomes a crate.
        default:
            Crate(kit, set);
            break;
    }
}

}  // namespace content
