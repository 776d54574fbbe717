#pragma once
// Sine, cosine and arc tangent of singles, correctly rounded: the same single on every machine
// and with every C library, where the library's own single-precision functions differ in the
// last bit for many arguments. Used wherever TERRAIN, TOLM and MURVO take a trigonometric
// function of a single.

namespace model {

float sin_single(float x);
float cos_single(float x);
// atan2(y, x) in (-pi, pi].
float atan2_single(float y, float x);

}  // namespace model
