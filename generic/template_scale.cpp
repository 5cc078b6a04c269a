/*
 * Pairs each value with a conversion of a printf-style template, from left to right, and gives it
 * a scale factor. ApplyScalingRule edits the template it is given, so TemplateScale runs it on a
 * local copy of at most 999 characters.
 */
#include "generic/template_scale.h"

#include <cstdlib>
#include <cstring>

#include "generic/read_generic_setup.h"

namespace {

double PrecisionFactor(char digit) {
  double factor = 1.0;
  for (char d = '1'; d <= digit; ++d) factor *= 0.1;
  return factor;
}

// The factor of the conversion whose "." is at `dot`; cuts a "*…*" text.
double FactorAt(char* dot, int divisor) {
  // The search runs to the end of the template: in "%.1f %.2*0.5*f" the first value takes 0.5, and
  // the cut leaves the second its precision digit.
  char* star = std::strchr(dot + 1, '*');
  if (star != nullptr) {
    double factor = std::atof(star + 1);
    char* second = std::strchr(star + 1, '*');
    // The + 1 moves the terminator too. Without a second star the number still counts, but nothing
    // is cut.
    if (second != nullptr) std::memmove(star, second + 1, std::strlen(second + 1) + 1);
    return factor;
  }
  if (divisor != 0) return 1.0 / divisor;
  if (dot[1] >= '1' && dot[1] <= '6') return PrecisionFactor(dot[1]);
  return 1.0;
}

}  // namespace

std::size_t ApplyScalingRule(char* templ, int count, double* factors) {
  return ApplyScalingRule(templ, count, factors, Settings().divisor);
}

std::size_t ApplyScalingRule(char* templ, int count, double* factors, int divisor) {
  if (count > kMostTemplateValues) count = kMostTemplateValues;
  for (int k = 0; k < count; ++k) factors[k] = 1.0;
  if (templ == nullptr || divisor == 1) return 0;
  char* position = templ;
  for (int k = 0; k < count; ++k) {
    char* percent = std::strchr(position, '%');
    if (percent == nullptr) break;
    char* dot = std::strchr(percent, '.');
    if (dot == nullptr) {
      // Stops on the "%" itself, so a reference starting there can still be read from the returned
      // offset.
      position = percent;
      break;
    }
    position = dot;
    factors[k] = FactorAt(dot, divisor);
  }
  return static_cast<std::size_t>(position - templ);
}

double TemplateScale(const char* templ, int count, int k) {
  if (templ == nullptr || templ[0] == '\0' || k < 0 || k >= count || k >= kMostTemplateValues) return 1.0;
  char copy[1000];
  std::size_t n = strnlen(templ, sizeof copy - 1);
  std::memcpy(copy, templ, n);
  copy[n] = '\0';
  double factors[kMostTemplateValues];
  ApplyScalingRule(copy, count, factors);
  return factors[k];
}
