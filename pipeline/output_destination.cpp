#include "pipeline/output_destination.h"

#include <vector>

#include "tesout/output.h"

std::string DescribeChannelDestination() {
  int length = TesOutputDestination(nullptr, 0);
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  TesOutputDestination(text.data(), static_cast<int>(text.size()));
  return std::string(text.data());
}

std::string DescribePortOpenFailure() {
  int length = TesOutputOpenFailure(nullptr, 0);
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  TesOutputOpenFailure(text.data(), static_cast<int>(text.size()));
  return std::string(text.data());
}

std::string DescribeOutputWriteFailure() {
  int length = TesOutputWriteFailure(nullptr, 0);
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  TesOutputWriteFailure(text.data(), static_cast<int>(text.size()));
  return std::string(text.data());
}
