#include "tesout/dialogs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/win_constants.h"

namespace {

constexpr int kFieldTextBytes = 81;  // 80 characters
constexpr double kMillimetreScale = 25.4;

template <typename T>
T Bounded(T value, T upper, T lower) {
  if (value < lower) value = lower;
  if (value > upper) value = upper;
  return value;
}

void WriteBack(HWND window, int id, const char* text) {
  ui::SetDlgItemText(window, id, text);
  ui::SendDlgItemMessage(window, id, EM_SETSEL, 0, -1);
}

}  // namespace

int32_t TES_API ScrollFloat(HWND window, int id, double value, double step, double upper, double lower) {
  char text[kFieldTextBytes] = "";
  ui::GetDlgItemText(window, id, text, sizeof text);
  double number = std::atof(text);
  if (std::isnan(number)) number = 0.0;  // "nan" is not a number either
  number = Bounded(number + step, upper, lower);
  if (std::isnan(number)) number = 0.0;
  char shown[64];
  const char* format = host::GetUnitScale() == kMillimetreScale ? "%.2f" : "%.3f";
  std::snprintf(shown, sizeof shown, format, number);
  WriteBack(window, id, shown);
  double thousandths = std::trunc(number * 1000.0);
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(Bounded(thousandths, kMax, kMin));
}

int TES_API ScrollInt(HWND window, int id, int value, int step, int upper, int lower) {
  char text[kFieldTextBytes] = "";
  ui::GetDlgItemText(window, id, text, sizeof text);
  errno = 0;
  long long number = std::strtoll(text, nullptr, 10);
  number = Bounded(number, static_cast<long long>(std::numeric_limits<int>::max()),
                   static_cast<long long>(std::numeric_limits<int>::min()));
  number = Bounded(number + step, static_cast<long long>(upper), static_cast<long long>(lower));
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1d", static_cast<int>(number));
  WriteBack(window, id, shown);
  return static_cast<int>(number);
}
