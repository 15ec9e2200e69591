#include "frontends/view/touch_targets.h"

#include <algorithm>
#include <cstddef>

namespace ft::view {

namespace {

// A stretch of one axis.
struct Span {
  float lo, hi;
  float size() const { return hi - lo; }
};

Span Along(const Rect& r, bool vertical) { return vertical ? Span{r.y, r.y + r.h} : Span{r.x, r.x + r.w}; }

// The span grown about its centre to at least `least`.
Span AtLeast(Span s, float least) {
  if (s.size() >= least) return s;
  const float mid = (s.lo + s.hi) / 2;
  return {mid - least / 2, mid + least / 2};
}

bool Overlap(Span a, Span b) { return a.lo < b.hi && b.lo < a.hi; }

// The targets along one axis. Buttons whose spans across the axis would
// overlap once grown stand in each other's way along it.
class AxisTargets {
 public:
  AxisTargets(const std::vector<Rect>& buttons, const Rect& bounds, float least, bool vertical)
      : least_(least), bounds_(Along(bounds, vertical)) {
    for (const Rect& b : buttons) button_.push_back(Along(b, vertical));
    const std::size_t n = buttons.size();
    inWay_.assign(n * n, false);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        inWay_[i * n + j] = i != j && Overlap(AtLeast(Along(buttons[i], !vertical), least),
                                              AtLeast(Along(buttons[j], !vertical), least));
      }
    }
    target_ = button_;
  }

  std::vector<Span> Enlarge() {
    GrowToHalfwayLines();
    // A target still short borrows from its neighbour, which may move the
    // other way into room of its own; a few rounds settle every chain.
    for (int round = 0; round < 8; ++round) {
      bool moved = false;
      for (std::size_t i = 0; i < target_.size(); ++i) moved |= Borrow(i);
      if (!moved) break;
    }
    return target_;
  }

 private:
  bool InWay(std::size_t i, std::size_t j) const { return inWay_[i * button_.size() + j]; }
  bool Below(std::size_t j, std::size_t i) const { return InWay(i, j) && button_[j].hi <= button_[i].lo; }
  bool Above(std::size_t j, std::size_t i) const { return InWay(i, j) && button_[j].lo >= button_[i].hi; }

  // First each button grows, about its centre, up to the lines halfway to its
  // neighbours and the edges of the bounds; what one side cannot take the
  // other side takes.
  void GrowToHalfwayLines() {
    for (std::size_t i = 0; i < button_.size(); ++i) {
      float lo = bounds_.lo, hi = bounds_.hi;
      for (std::size_t j = 0; j < button_.size(); ++j) {
        if (Below(j, i)) lo = std::max(lo, (button_[j].hi + button_[i].lo) / 2);
        if (Above(j, i)) hi = std::min(hi, (button_[i].hi + button_[j].lo) / 2);
      }
      Grow(target_[i], least_ - target_[i].size(), lo, hi);
    }
  }

  static void Grow(Span& s, float need, float lo, float hi) {
    if (need <= 0) return;
    const float roomLo = std::max(0.0f, s.lo - lo), roomHi = std::max(0.0f, hi - s.hi);
    float down = std::min(need / 2, roomLo);
    const float up = std::min(need - down, roomHi);
    down = std::min(need - up, roomLo);
    s.lo -= down;
    s.hi += up;
  }

  // The free room beyond a target's low or high edge: up to the nearest
  // neighbour's target or the bounds.
  float RoomLo(std::size_t i) const {
    float wall = bounds_.lo;
    for (std::size_t j = 0; j < target_.size(); ++j) {
      if (Below(j, i)) wall = std::max(wall, target_[j].hi);
    }
    return std::max(0.0f, target_[i].lo - wall);
  }
  float RoomHi(std::size_t i) const {
    float wall = bounds_.hi;
    for (std::size_t j = 0; j < target_.size(); ++j) {
      if (Above(j, i)) wall = std::min(wall, target_[j].lo);
    }
    return std::max(0.0f, wall - target_[i].hi);
  }

  // How far neighbour j can pull back its edge facing i: never off its own
  // button, and only as far as it keeps its size (or moves into its own room).
  float Yield(std::size_t j, bool facingHigh) const {
    const float spare = std::max(0.0f, target_[j].size() - least_) + (facingHigh ? RoomLo(j) : RoomHi(j));
    const float uncovered = facingHigh ? target_[j].hi - button_[j].hi : button_[j].lo - target_[j].lo;
    return std::max(0.0f, std::min(spare, uncovered));
  }

  // Moves the edge of neighbour j facing i by `by`, keeping its size where
  // it has room on its far side.
  void PullBack(std::size_t j, bool facingHigh, float by) {
    Span& t = target_[j];
    const float keep = std::max(0.0f, least_ - (t.size() - by));
    if (facingHigh) {
      t.hi -= by;
      t.lo -= std::min(keep, RoomLo(j));
    } else {
      t.lo += by;
      t.hi += std::min(keep, RoomHi(j));
    }
  }

  // Extends a short target over the edge of the neighbours that hem it in.
  bool Borrow(std::size_t i) {
    bool moved = false;
    for (const bool low : {true, false}) {
      const float need = least_ - target_[i].size();
      if (need <= 0.01f) return moved;
      // The neighbours whose targets meet this edge, and what all can give.
      float give = need;
      bool any = false;
      for (std::size_t j = 0; j < target_.size(); ++j) {
        if (!Meets(i, j, low)) continue;
        any = true;
        give = std::min(give, Yield(j, low));
      }
      if (!any || give <= 0.01f) continue;
      for (std::size_t j = 0; j < target_.size(); ++j) {
        if (Meets(i, j, low)) PullBack(j, low, give);
      }
      if (low) {
        target_[i].lo -= give;
      } else {
        target_[i].hi += give;
      }
      moved = true;
    }
    return moved;
  }

  // True when neighbour j's target touches target i's low (or high) edge.
  bool Meets(std::size_t i, std::size_t j, bool low) const {
    constexpr float kTouching = 0.01f;
    return low ? Below(j, i) && target_[j].hi >= target_[i].lo - kTouching
               : Above(j, i) && target_[j].lo <= target_[i].hi + kTouching;
  }

  float least_;
  Span bounds_;
  std::vector<Span> button_;
  std::vector<Span> target_;
  std::vector<char> inWay_;  // flags as bytes: a vector<bool> is far more code
};

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Cuts two targets apart at the line halfway between their buttons, on one
// axis: `first` is the target of the button before the other on it.
void CutApart(Rect& first, const Rect& firstButton, Rect& second, const Rect& secondButton, bool vertical) {
  float &firstLo = vertical ? first.y : first.x, &firstSize = vertical ? first.h : first.w;
  float &secondLo = vertical ? second.y : second.x, &secondSize = vertical ? second.h : second.w;
  const Span a = Along(firstButton, vertical), b = Along(secondButton, vertical);
  const float cut = (a.hi + b.lo) / 2;
  firstSize = std::min(firstSize, cut - firstLo);
  const float secondHi = secondLo + secondSize;
  secondLo = std::max(secondLo, cut);
  secondSize = secondHi - secondLo;
}

// Two targets that still meet corner to corner are cut apart on the axis
// where their buttons stand furthest apart.
void SeparateCorners(const std::vector<Rect>& buttons, std::vector<Rect>& targets) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      if (!Overlaps(targets[i], targets[j])) continue;
      const Rect &a = buttons[i], &b = buttons[j];
      const float gapX = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
      const float gapY = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
      const bool vertical = gapY > gapX;
      const bool iFirst = vertical ? a.y < b.y : a.x < b.x;
      if (iFirst) {
        CutApart(targets[i], a, targets[j], b, vertical);
      } else {
        CutApart(targets[j], b, targets[i], a, vertical);
      }
    }
  }
}

}  // namespace

std::vector<Rect> EnlargeTouchTargets(const std::vector<Rect>& buttons, const Rect& bounds, float least) {
  const std::vector<Span> across = AxisTargets(buttons, bounds, least, false).Enlarge();
  const std::vector<Span> down = AxisTargets(buttons, bounds, least, true).Enlarge();
  std::vector<Rect> targets;
  targets.reserve(buttons.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    targets.push_back({across[i].lo, down[i].lo, across[i].size(), down[i].size()});
  }
  SeparateCorners(buttons, targets);
  return targets;
}

}  // namespace ft::view
