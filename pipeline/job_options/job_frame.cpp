#include "pipeline/job_options/job_frame.h"

JobPath WeedBorder(const DesignBounds& b, double m) {
  return LinePath({{b.min_x - m, b.min_y - m},
                   {b.max_x + m, b.min_y - m},
                   {b.max_x + m, b.max_y + m},
                   {b.min_x - m, b.max_y + m},
                   {b.min_x - m, b.min_y - m}},
                  0);
}

std::vector<JobPath> RegistrationMarks(const DesignBounds& b, double margin_cm) {
  double g = margin_cm + kMarkGapCm;
  const Point2 centres[] = {{b.min_x - g, b.min_y - g}, {b.max_x + g, b.min_y - g}, {b.min_x - g, b.max_y + g}};
  std::vector<JobPath> marks;
  for (const Point2& c : centres) {
    marks.push_back(LinePath({{c.x - kMarkArmCm, c.y}, {c.x + kMarkArmCm, c.y}}, 0));
    marks.push_back(LinePath({{c.x, c.y - kMarkArmCm}, {c.x, c.y + kMarkArmCm}}, 0));
  }
  return marks;
}
