// Colouring the cells of a list view: something that knows the colours (the list
// colorizer) answers the custom-draw notifications that the list sends its parent
// window, and the window routes those notifications to it (Controls::routeCustomDraw).
#pragma once

#include <cstdint>

// A Windows colour value: red in the lowest byte, then green, then blue. Zero or
// negative counts as "not set" when a cell is painted.
using Colour = std::int32_t;

constexpr Colour rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// The draw stages of a list view's custom-draw record, as Windows numbers them.
namespace draw_stage {
inline constexpr std::uint32_t kPrePaint = 0x1;
inline constexpr std::uint32_t kItemPrePaint = 0x10001;
inline constexpr std::uint32_t kSubItemPrePaint = 0x30001;  // item pre-paint with the sub-item flag
// The answers that ask for more notifications: one per item at the pre-paint stage,
// one per sub-item at the item stage (Windows gives both the same number).
inline constexpr long kNotifyItemDraw = 0x20;
inline constexpr long kNotifySubItemDraw = 0x20;
}  // namespace draw_stage

// What the list's custom-draw notification is answered with: either a result returned
// at once, or colours stored into the draw record (each only when set) before the
// notification goes on to the parent's previous procedure.
struct CustomDrawReply {
  bool answered = false;
  long result = 0;
  bool hasText = false;
  Colour text = 0;
  bool hasBackground = false;
  Colour background = 0;
};

// Answers one custom-draw notification of a list view: the draw stage, the item
// (row) and sub-item (column) indexes of the record. Called on the window's thread
// while it paints; must not wait for that thread.
class CustomDrawAnswerer {
 public:
  virtual CustomDrawReply answerCustomDraw(std::uint32_t stage, int row, int column) = 0;

 protected:
  ~CustomDrawAnswerer() = default;
};

// A routing of a list's notifications to an answerer, made by the window. Destroying
// it ends the routing: the parent gets its previous procedure back.
class DrawRouting {
 public:
  virtual ~DrawRouting() = default;
};
