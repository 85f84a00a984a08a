/*
 * Computes a scroll bar's layout for the values that SetSize and SetRange store after clamping
 * them. Each query works out arrows, track and thumb afresh from these values, without caching.
 * Thumb length and place scale the page and position into the track in 64-bit arithmetic;
 * PositionForThumbAt turns a thumb place back into a rounded position, and PartAt and KeepsDrag
 * map pointer offsets to parts and to drag limits.
 */
#include "gui/scroll_bar_geometry.h"

#include <algorithm>
#include <cstdint>

namespace palvetta {
namespace {

// How far from the bar a dragging pointer may go, in the bar's thicknesses: as system bars.
constexpr int kDragReachAcross = 8;
constexpr int kDragReachAlong = 2;

}  // namespace

void TScrollBarGeometry::SetSize(int length, int thickness, int minThumb) {
  FLength = std::max(0, length);
  FThickness = std::max(0, thickness);
  // A least thumb of at least 1 keeps a thumb from being empty whenever the track has room.
  FMinThumb = std::max(1, minThumb);
}

void TScrollBarGeometry::SetRange(int max, int page, int position) {
  FMax = std::max(0, max);
  FPage = std::max(1, page);
  // The position is clamped against the page and range just stored.
  FPosition = std::clamp(position, 0, LastPosition());
}

// Example: Max 99 and Page 10 give positions 0 to 90.
int TScrollBarGeometry::LastPosition() const { return std::max(0, FMax - FPage + 1); }

// Example: a bar 30 long and 17 thick gets arrows of 15, leaving a track of 0.
int TScrollBarGeometry::ArrowLength() const { return std::min(FThickness, FLength / 2); }

TScrollBarSpan TScrollBarGeometry::Track() const {
  const int arrow = ArrowLength();
  return {arrow, FLength - 2 * arrow};
}

TScrollBarSpan TScrollBarGeometry::Thumb() const {
  const TScrollBarSpan track = Track();
  if (!Enabled() || track.Length < FMinThumb) return {track.Start, 0};
  // 64 bits: a range of pixels times a track of pixels can pass 31 bits.
  const std::int64_t count = static_cast<std::int64_t>(FMax) + 1;
  // The thumb takes the page's share of the range, but no less than FMinThumb. Example: track 200,
  // Max 99, Page 10 gives 200 * 10 / 100 = 20; at position 45 of 90 it stands 180 * 45 / 90 = 90
  // into the track.
  const int length = std::max(FMinThumb, static_cast<int>(track.Length * static_cast<std::int64_t>(FPage) / count));
  const int room = track.Length - length;
  const int last = LastPosition();
  const int offset = last > 0 ? static_cast<int>(room * static_cast<std::int64_t>(FPosition) / last) : 0;
  return {track.Start + offset, length};
}

TScrollBarPart TScrollBarGeometry::PartAt(int offset) const {
  if (!Enabled() || offset < 0 || offset >= FLength) return TScrollBarPart::sbpNone;
  const TScrollBarSpan track = Track();
  if (offset < track.Start) return TScrollBarPart::sbpArrowBack;
  if (offset >= track.End()) return TScrollBarPart::sbpArrowForward;
  const TScrollBarSpan thumb = Thumb();
  // Without a thumb, the track's halves stand for back and forward.
  if (thumb.Length == 0) return offset < track.Start + track.Length / 2 ? TScrollBarPart::sbpTrackBack
                                                                       : TScrollBarPart::sbpTrackForward;
  if (offset < thumb.Start) return TScrollBarPart::sbpTrackBack;
  if (offset >= thumb.End()) return TScrollBarPart::sbpTrackForward;
  return TScrollBarPart::sbpThumb;
}

int TScrollBarGeometry::PositionForThumbAt(int thumbStart) const {
  const TScrollBarSpan track = Track();
  const TScrollBarSpan thumb = Thumb();
  const int room = track.Length - thumb.Length;
  if (thumb.Length == 0 || room <= 0) return FPosition;
  const int offset = std::clamp(thumbStart - track.Start, 0, room);
  const std::int64_t last = LastPosition();
  // Rounds to the nearest position. Example: room 180, last position 90, thumb 91 into the track
  // gives (91 * 90 + 90) / 180 = 46.
  return static_cast<int>((offset * last + room / 2) / room);
}

bool TScrollBarGeometry::KeepsDrag(int along, int across) const {
  const int reachAcross = kDragReachAcross * FThickness;
  const int reachAlong = kDragReachAlong * FThickness;
  // Example: a bar 17 thick keeps the drag from 136 before its near side to under 153, and from 34
  // before its start to under 34 past its end.
  return across >= -reachAcross && across < FThickness + reachAcross && along >= -reachAlong &&
         along < FLength + reachAlong;
}

}  // namespace palvetta
