#pragma once
// The geometry of a scroll bar a window draws itself: where its arrows, track and thumb are
// for a range, a page and a position, which part a point is on, and the position a dragged
// thumb stands for. Offsets are pixels along the bar from its start (top or left).
//
// The range is as a system scroll bar's with its least value 0: positions run from 0 to
// Max - Page + 1, and the bar has nothing to scroll (it is disabled) when the page holds the
// whole range.

namespace palvetta {

enum class TScrollBarPart { sbpNone, sbpArrowBack, sbpTrackBack, sbpThumb, sbpTrackForward, sbpArrowForward };

struct TScrollBarSpan {
  int Start = 0;
  int Length = 0;

  int End() const { return Start + Length; }
  bool operator==(const TScrollBarSpan&) const = default;
};

class TScrollBarGeometry {
 public:
  // The bar's length along it and its thickness across; each arrow is as long as the bar is
  // thick, and a thumb is never shorter than minThumb while the track has room for one.
  void SetSize(int length, int thickness, int minThumb);
  // Max is the range's last value, page what one screen shows (at least 1); the position is
  // kept within the range.
  void SetRange(int max, int page, int position);

  int Length() const { return FLength; }
  int Thickness() const { return FThickness; }
  int Max() const { return FMax; }
  int Page() const { return FPage; }
  int Position() const { return FPosition; }
  int LastPosition() const;
  bool Enabled() const { return FPage <= FMax; }

  // Each arrow's length: the bar's thickness, or half of a bar too short for that.
  int ArrowLength() const;
  TScrollBarSpan Track() const;
  // Empty when the bar is disabled or its track has no room for a thumb.
  TScrollBarSpan Thumb() const;
  // The part at an offset along the bar; sbpNone off the bar and on a disabled bar.
  TScrollBarPart PartAt(int offset) const;
  // The position that puts the thumb's start at this offset, within the range.
  int PositionForThumbAt(int thumbStart) const;
  // Whether a point this far along and across the bar (from its start and its near side)
  // still drags the thumb: a point far to the side of the bar puts it back where the drag began.
  bool KeepsDrag(int along, int across) const;

 private:
  int FLength = 0;
  int FThickness = 0;
  int FMinThumb = 0;
  int FMax = 0;
  int FPage = 1;
  int FPosition = 0;
};

}  // namespace palvetta
