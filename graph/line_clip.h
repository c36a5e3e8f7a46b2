// Liang-Barsky clipping of a segment to an upright rectangle, for the surfaces that draw lines.
#pragma once

// Cuts the segment from (x, y) along (dx, dy) to the rectangle loX..hiX by loY..hiY. True, with
// t0..t1 (within 0..1) the part of the segment inside, unless none of it is inside.
inline bool clipSegmentSpan(double x, double y, double dx, double dy, double loX, double loY, double hiX,
                            double hiY, double& t0, double& t1) {
  t0 = 0, t1 = 1;
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
    return true;
  };
  return edge(-dx, x - loX) && edge(dx, hiX - x) && edge(-dy, y - loY) && edge(dy, hiY - y);
}
