#include "tesout/driver.h"

#include <cstring>

namespace {

// atoi over at most `length` characters: blanks, a sign, then digits.
int LeadingNumber(const char* p, int length) {
  int i = 0;
  while (i < length && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < length && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
  int value = 0;
  while (i < length && p[i] >= '0' && p[i] <= '9') value = value * 10 + (p[i++] - '0');
  return negative ? -value : value;
}

}  // namespace

void Backslash(char* text) {
  if (text == nullptr) return;
  if (std::strcmp(text, "unknown") == 0) {
    text[0] = '\0';
    return;
  }
  const char* read = text;
  char* write = text;
  while (*read != '\0') {
    if (*read != '\\') {
      *write++ = *read++;
      continue;
    }
    char next = read[1];
    if (next == 't' || next == 'n' || next == 'r' || next == '\\') {
      *write++ = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
      read += 2;
      continue;
    }
    // Three characters are consumed whatever they are, fewer at the end.
    int length = 0;
    while (length < 3 && read[1 + length] != '\0') ++length;
    // Only the low byte counts: "\027" gives 27, "\300" gives 300 - 256 = 44, and "\0275" gives 27
    // followed by a plain '5'.
    char code = static_cast<char>(static_cast<unsigned char>(LeadingNumber(read + 1, length) & 0xff));
    read += 1 + length;
    // A lone backslash at the end has length 0, so its code is 0 too and it is dropped.
    if (code == '\0') break;
    *write++ = code;
  }
  *write = '\0';
}
