// The scaling rule: how the conversions of a template turn plotter-unit
// values into the device's number format.
//
// The conversions are visited from the left, one per value. From the next
// "%" the rule looks for the first "." at or after it (anywhere further on);
// with none, that value and all later ones keep the factor 1. With one, the
// factor is the number after a "*" following the "." (and a "*…*" text is
// cut out of the template: «%.2*0.0254*lf» becomes «%.2lf»), else
// 1 / [Setup] "Divisor" when that is not 0, else 0.1 to the power of a
// precision digit 1…6 right after the ".", else 1. "Divisor" 1 turns the
// rule off: nothing is searched or cut.
#pragma once

#include <cstddef>

// Most values a template takes.
inline constexpr int kMostTemplateValues = 16;

// Applies the rule to `count` values of the writable template (star factor
// texts are cut out in place). factors[k] receives the factor of value k
// (count entries, at most kMostTemplateValues). Returns the offset in the
// template where the rule stopped, from which variable references are read.
std::size_t ApplyScalingRule(char* templ, int count, double* factors);
// The same with a given "Divisor" instead of the current job's.
std::size_t ApplyScalingRule(char* templ, int count, double* factors, int divisor);

// The factor the rule gives value k (from 0) of `count` values of a
// template; 1.0 for an empty template, with "Divisor" 1, and for a k with no
// "%" left or outside 0…count-1. The template is not changed.
double TemplateScale(const char* templ, int count, int k);
