#pragma once
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
  double x = 0, y = 0;
};

struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  Affine inverse() const {
    double det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  // Translate, then rotate (degrees, clockwise on screen since y grows down), then scale.
  static Affine trs(double x, double y, double rotDeg, double sx, double sy) {
    double r = rotDeg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
};

}  // namespace eng
