#include "pipeline/job_options/tour_improve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <random>
#include <utility>

namespace {

constexpr int kNeighbours = 8;      // nearest paths tried for each path
constexpr int kLongestChain = 3;    // paths moved together
constexpr int kLongestStretch = 200;  // paths cut backwards together
constexpr int kLongestKick = 30;    // paths in each stretch a kick swaps
constexpr double kGain = 1e-9;      // cm: less is no improvement

// Lengths within a design (at most 100 m) need none of hypot's care.
double Distance(Point2 a, Point2 b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The paths' ends in a uniform grid, for the nearest paths of each.
class EndIndex {
 public:
  explicit EndIndex(const std::vector<TourPath>& paths) : paths_(paths) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const TourPath& p : paths) {
      for (Point2 q : {p.start, p.end}) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
      }
    }
    x0_ = x0, y0_ = y0;
    side_ = std::max<long>(1, static_cast<long>(std::sqrt(static_cast<double>(paths.size()) / 2)));
    w_ = std::max((x1 - x0) / side_, 1e-9);
    h_ = std::max((y1 - y0) / side_, 1e-9);
    cells_.resize(static_cast<std::size_t>(side_ * side_));
    for (std::size_t i = 0; i < paths.size(); ++i) {
      cells_[Cell(paths[i].start)].push_back(static_cast<int>(i));
      if (Distance(paths[i].start, paths[i].end) > 0) cells_[Cell(paths[i].end)].push_back(static_cast<int>(i));
    }
  }

  // Up to kNeighbours other paths with an end nearest to either end of path
  // i, nearest first; -1 fills the rest.
  std::array<int, kNeighbours> Nearest(int i) const {
    std::array<std::pair<double, int>, kNeighbours> best;
    best.fill({std::numeric_limits<double>::infinity(), -1});
    for (Point2 at : {paths_[i].start, paths_[i].end}) Search(i, at, &best);
    std::array<int, kNeighbours> out;
    for (int k = 0; k < kNeighbours; ++k) out[k] = best[k].second;
    return out;
  }

 private:
  void Search(int self, Point2 at, std::array<std::pair<double, int>, kNeighbours>* best) const {
    long cx = Column(at.x), cy = Row(at.y);
    for (long ring = 0; ring <= side_; ++ring) {
      if ((ring - 1) * std::min(w_, h_) > best->back().first) break;
      for (long y = cy - ring; y <= cy + ring; ++y) {
        for (long x = cx - ring; x <= cx + ring; ++x) {
          if (std::max(std::labs(x - cx), std::labs(y - cy)) != ring || x < 0 || y < 0 || x >= side_ || y >= side_) continue;
          for (int j : cells_[static_cast<std::size_t>(y * side_ + x)]) {
            if (j != self) Offer(j, std::min(Distance(at, paths_[j].start), Distance(at, paths_[j].end)), best);
          }
        }
      }
    }
  }
  static void Offer(int j, double d, std::array<std::pair<double, int>, kNeighbours>* best) {
    for (auto& b : *best) {
      if (b.second == j) {
        if (d >= b.first) return;
        b = {std::numeric_limits<double>::infinity(), -1};
        break;
      }
    }
    if (d >= best->back().first) return;
    best->back() = {d, j};
    std::sort(best->begin(), best->end());
  }
  long Column(double x) const { return std::clamp<long>(static_cast<long>((x - x0_) / w_), 0, side_ - 1); }
  long Row(double y) const { return std::clamp<long>(static_cast<long>((y - y0_) / h_), 0, side_ - 1); }
  std::size_t Cell(Point2 q) const { return static_cast<std::size_t>(Row(q.y) * side_ + Column(q.x)); }

  const std::vector<TourPath>& paths_;
  double x0_ = 0, y0_ = 0, w_ = 1, h_ = 1;
  long side_ = 1;
  std::vector<std::vector<int>> cells_;
};

// A move found: the gain and how to make it.
struct Move {
  double gain = kGain;
  enum Kind { kNone, kChain, kStretch } kind = kNone;
  int i = 0, length = 0;  // the chain (or stretch) at positions i..i+length-1
  int after = 0;          // a chain's new place: after position `after` (-1: first)
  bool reverse = false;
};

class Improver {
 public:
  Improver(const std::vector<TourPath>& paths, const std::vector<std::vector<int>>& holders, Point2 from, Tour* tour)
      : paths_(paths), holders_(holders), children_(paths.size()), from_(from), tour_(*tour),
        pos_(paths.size()), n_(static_cast<int>(tour->order.size())) {
    for (std::size_t i = 0; i < holders.size(); ++i) {
      for (int h : holders[i]) children_[static_cast<std::size_t>(h)].push_back(static_cast<int>(i));
    }
    for (int p = 0; p < n_; ++p) pos_[static_cast<std::size_t>(tour_.order[static_cast<std::size_t>(p)])] = p;
    EndIndex index(paths);
    neighbours_.resize(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) neighbours_[i] = index.Nearest(static_cast<int>(i));
    work_ = static_cast<int64_t>(paths.size()) * kNeighbours;
  }

  // Moves until none shortens the travel, then, while the budget lasts,
  // kicks: two neighbouring stretches swapped, the moves that follow, all
  // kept only when the travel came out shorter.
  void Run(int64_t budget) {
    queued_.assign(paths_.size(), 0);
    Descend(std::vector<int>(tour_.order.begin(), tour_.order.end()), budget);
    std::mt19937 random(1);  // the same kicks every run
    while (work_ < budget) {
      const Tour saved = tour_;
      const std::vector<int> saved_pos = pos_;
      work_ += 2 * n_;
      std::vector<int> touched;
      double longer = Kick(&random, &touched);
      if (std::isnan(longer)) continue;
      std::vector<int> ids;
      for (int p : touched) {
        if (p >= 0 && p < n_) ids.push_back(At(p));
      }
      longer -= Descend(ids, budget);
      if (longer < -kGain) continue;
      tour_ = saved;
      pos_ = saved_pos;
    }
  }

 private:
  // Makes the best move found for each path queued (and for the paths the
  // move touches) until none is left; the travel saved.
  double Descend(const std::vector<int>& ids, int64_t budget) {
    std::deque<int> queue;
    for (int id : ids) {
      if (!queued_[static_cast<std::size_t>(id)]) queue.push_back(id);
      queued_[static_cast<std::size_t>(id)] = 1;
    }
    double saved = 0;
    while (!queue.empty()) {
      int id = queue.front();
      queue.pop_front();
      queued_[static_cast<std::size_t>(id)] = 0;
      if (work_ >= budget) continue;
      Move best;
      int i = Pos(id);
      for (int length = 1; length <= kLongestChain && i + length <= n_; ++length) TryChain(i, length, &best);
      TryStretches(i, &best);
      if (best.kind == Move::kNone) continue;
      saved += best.gain;
      for (int p : Apply(best)) {
        if (p < 0 || p >= n_) continue;
        int touched = At(p);
        if (!queued_[static_cast<std::size_t>(touched)]) {
          queued_[static_cast<std::size_t>(touched)] = 1;
          queue.push_back(touched);
        }
      }
    }
    return saved;
  }

  // Swaps two neighbouring stretches of a few paths each; the travel it
  // adds (NaN when a path would come after one that holds it) and the
  // positions whose neighbours changed.
  double Kick(std::mt19937* random, std::vector<int>* touched) {
    if (n_ < 4) return std::nan("");
    int k = std::uniform_int_distribution<int>(1, n_ - 2)(*random);
    int lb = std::uniform_int_distribution<int>(1, kLongestKick)(*random);
    int lc = std::uniform_int_distribution<int>(1, kLongestKick)(*random);
    lb = std::min(lb, n_ - 1 - k);
    lc = std::min(lc, n_ - k - lb);
    if (lb < 1 || lc < 1) return std::nan("");
    const int c0 = k + lb, end = k + lb + lc;  // b: k..c0-1, c: c0..end-1
    for (int p = k; p < c0; ++p) {
      for (int h : holders_[static_cast<std::size_t>(At(p))]) {
        if (Pos(h) >= c0 && Pos(h) < end) return std::nan("");
      }
    }
    Point2 before = ExitAt(k - 1);
    double was = Distance(before, Entry(At(k))) + Distance(Exit(At(c0 - 1)), Entry(At(c0))) + OutTo(Exit(At(end - 1)), end - 1);
    double now = Distance(before, Entry(At(c0))) + Distance(Exit(At(end - 1)), Entry(At(k))) + OutTo(Exit(At(c0 - 1)), end - 1);
    std::rotate(tour_.order.begin() + k, tour_.order.begin() + c0, tour_.order.begin() + end);
    for (int p = k; p < end; ++p) pos_[static_cast<std::size_t>(At(p))] = p;
    *touched = {k - 1, k, k + lc - 1, k + lc, end - 1, end};
    return now - was;
  }

  int At(int p) const { return tour_.order[static_cast<std::size_t>(p)]; }
  int Pos(int id) const { return pos_[static_cast<std::size_t>(id)]; }
  bool Flipped(int id) const { return tour_.flipped[static_cast<std::size_t>(id)] != 0; }
  const TourPath& PathOf(int id) const { return paths_[static_cast<std::size_t>(id)]; }
  Point2 Entry(int id) const { return Flipped(id) ? PathOf(id).end : PathOf(id).start; }
  Point2 Exit(int id) const { return Flipped(id) ? PathOf(id).start : PathOf(id).end; }
  // Where the tool is after position p (before the first path: the start).
  Point2 ExitAt(int p) const { return p < 0 ? from_ : Exit(At(p)); }
  bool Turnable(int id) const {
    const TourPath& p = PathOf(id);
    return p.reversible || Distance(p.start, p.end) == 0;
  }
  // The travel between position p's exit and `to`, and from `from` to the
  // entry of position p + 1 (none after the last).
  double Into(int p, Point2 to) const { return Distance(ExitAt(p), to); }
  double OutTo(Point2 from, int p) const { return p + 1 < n_ ? Distance(from, Entry(At(p + 1))) : 0; }
  double Joined(int p) const { return p + 1 < n_ ? Distance(ExitAt(p), Entry(At(p + 1))) : 0; }

  // Whether paths at positions i..j hold one another (then they cannot be
  // cut in the reverse order).
  bool Nested(int i, int j) {
    for (int p = i; p <= j; ++p) {
      for (int h : holders_[static_cast<std::size_t>(At(p))]) {
        ++work_;
        if (Pos(h) >= i && Pos(h) <= j) return true;
      }
    }
    return false;
  }

  void TryChain(int i, int length, Move* best) {
    const int last = i + length - 1;
    const int a = At(i), b = At(last);
    // The travel saved by taking the chain out of its place.
    double removed = Into(i - 1, Entry(a)) + OutTo(Exit(b), last) - (last + 1 < n_ ? Into(i - 1, Entry(At(last + 1))) : 0);
    if (removed <= kGain) return;
    // The chain's neighbours in the order bound where it may go.
    int after_holders = n_, before_children = -1;
    bool turnable = true;
    for (int p = i; p <= last; ++p) {
      for (int h : holders_[static_cast<std::size_t>(At(p))]) after_holders = std::min(after_holders, Pos(h));
      for (int c : children_[static_cast<std::size_t>(At(p))]) before_children = std::max(before_children, Pos(c));
      turnable = turnable && Turnable(At(p));
    }
    turnable = turnable && !(length == 1 && Distance(PathOf(a).start, PathOf(a).end) == 0) &&
               (length == 1 || !Nested(i, last));
    for (int id : {a, b}) {
      for (int q : neighbours_[static_cast<std::size_t>(id)]) {
        if (q < 0) break;
        for (int after : {Pos(q), Pos(q) - 1}) {
          ++work_;
          if (after >= i - 1 && after <= last) continue;
          if (after > last && after_holders <= after) continue;      // a holder would come first
          if (after < i - 1 && before_children >= after + 1) continue;  // it would come before what it holds
          for (bool reverse : {false, true}) {
            if (reverse && !turnable) continue;
            Point2 en = reverse ? Exit(b) : Entry(a), ex = reverse ? Entry(a) : Exit(b);
            double gain = removed - (Into(after, en) + OutTo(ex, after) - Joined(after));
            if (gain > best->gain) *best = {gain, Move::kChain, i, length, after, reverse};
          }
        }
      }
    }
  }

  // Stretches from position i to a later one, cut backwards: to a path
  // whose end lies near the path before i, or up to the path before one
  // whose entry lies near path i's.
  void TryStretches(int i, Move* best) {
    if (i == 0) return;
    for (int side = 0; side < 2; ++side) {
      for (int q : neighbours_[static_cast<std::size_t>(At(side == 0 ? i - 1 : i))]) {
        if (q < 0) break;
        TryStretch(i, side == 0 ? Pos(q) : Pos(q) - 1, best);
      }
    }
  }

  // The stretch i..j in groups: a path with the paths right after it that
  // hold it (a counter with its letter) is a group, kept in its order when
  // the stretch is cut backwards; so is a path that cannot be turned. False
  // when two groups hold one another (the stretch cannot be turned).
  bool Groups(int i, int j) {
    groups_.clear();
    int first = i;
    for (int p = i; p <= j; ++p) {
      const auto& h = holders_[static_cast<std::size_t>(At(p))];
      if (p < j && std::find(h.begin(), h.end(), At(p + 1)) != h.end()) continue;
      groups_.push_back({first, p});
      first = p + 1;
    }
    for (const auto& [from, to] : groups_) {
      for (int p = from; p <= to; ++p) {
        for (int h : holders_[static_cast<std::size_t>(At(p))]) {
          ++work_;
          if (Pos(h) > to && Pos(h) <= j) return false;
        }
      }
    }
    return true;
  }
  bool Unit(const std::pair<int, int>& g) const { return g.first != g.second || !Turnable(At(g.first)); }
  Point2 GroupEntry(const std::pair<int, int>& g, bool turned) const {
    return turned && !Unit(g) ? Exit(At(g.first)) : Entry(At(g.first));
  }
  Point2 GroupExit(const std::pair<int, int>& g, bool turned) const {
    return turned && !Unit(g) ? Entry(At(g.second)) : Exit(At(g.second));
  }

  void TryStretch(int i, int j, Move* best) {
    ++work_;
    if (j < i || j - i + 1 > kLongestStretch) return;
    // Every edge between groups changes: a group that is a unit keeps its
    // way round, so it is entered where it was and left where it was.
    work_ += j - i + 1;
    if (!Groups(i, j)) return;
    const std::size_t m = groups_.size();
    double before = Into(i - 1, GroupEntry(groups_[0], false)) + OutTo(GroupExit(groups_[m - 1], false), j);
    double after = Into(i - 1, GroupEntry(groups_[m - 1], true)) + OutTo(GroupExit(groups_[0], true), j);
    for (std::size_t k = 0; k + 1 < m; ++k) {
      before += Distance(GroupExit(groups_[k], false), GroupEntry(groups_[k + 1], false));
      after += Distance(GroupExit(groups_[k + 1], true), GroupEntry(groups_[k], true));
    }
    double gain = before - after;
    if (gain > best->gain) *best = {gain, Move::kStretch, i, j - i + 1, 0, true};
  }

  // Cuts the stretch from..to backwards, group by group.
  void TurnStretch(int from, int to) {
    Groups(from, to);
    turned_.clear();
    for (std::size_t k = groups_.size(); k-- > 0;) {
      const auto& g = groups_[k];
      for (int p = g.first; p <= g.second; ++p) turned_.push_back(At(p));
      if (!Unit(g) && PathOf(At(g.first)).reversible) tour_.flipped[static_cast<std::size_t>(At(g.first))] ^= 1;
    }
    std::copy(turned_.begin(), turned_.end(), tour_.order.begin() + from);
  }

  // Makes the move; the positions whose neighbours changed.
  std::vector<int> Apply(const Move& m) {
    auto begin = tour_.order.begin();
    int lo = 0, hi = 0;
    std::vector<int> touched;
    if (m.kind == Move::kStretch) {
      lo = m.i, hi = m.i + m.length - 1;
      TurnStretch(lo, hi);
      touched = {lo - 1, lo, hi, hi + 1};
    } else if (m.after > m.i) {
      lo = m.i, hi = m.after;
      std::rotate(begin + lo, begin + lo + m.length, begin + hi + 1);
      if (m.reverse) TurnStretch(hi - m.length + 1, hi);
      touched = {lo - 1, lo, hi - m.length, hi - m.length + 1, hi, hi + 1};
    } else {
      lo = m.after + 1, hi = m.i + m.length - 1;
      std::rotate(begin + lo, begin + m.i, begin + hi + 1);
      if (m.reverse) TurnStretch(lo, lo + m.length - 1);
      touched = {lo - 1, lo, lo + m.length - 1, lo + m.length, hi, hi + 1};
    }
    for (int p = lo; p <= hi; ++p) pos_[static_cast<std::size_t>(At(p))] = p;
    work_ += hi - lo + 1;
    return touched;
  }

  const std::vector<TourPath>& paths_;
  const std::vector<std::vector<int>>& holders_;
  std::vector<std::vector<int>> children_;
  Point2 from_;
  Tour& tour_;
  std::vector<int> pos_;
  int n_;
  std::vector<std::array<int, kNeighbours>> neighbours_;
  int64_t work_ = 0;
  std::vector<char> queued_;                 // by path: waiting for Descend
  std::vector<std::pair<int, int>> groups_;  // scratch: a stretch's groups
  std::vector<int> turned_;                  // scratch: a stretch cut backwards
};

}  // namespace

void ImproveTour(const std::vector<TourPath>& paths, const std::vector<std::vector<int>>& holders, Point2 from,
                 int64_t work, Tour* tour) {
  if (tour->order.size() < 3) return;
  Improver improver(paths, holders, from, tour);
  improver.Run(work);
}
