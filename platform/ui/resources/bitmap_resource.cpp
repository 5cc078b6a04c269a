// The registry of bitmap resources, by module instance and name.
#include "platform/ui/resources/bitmap_resource.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/ui_types.h"
#include "platform/ui/resources/module_instance.h"

namespace resources {
namespace {

struct Entry {
  BitmapPainter paint = nullptr;
  std::unique_ptr<Bitmap> drawn;  // once looked up
};

std::map<HINSTANCE, std::map<std::string, Entry>>& Registry() {
  static std::map<HINSTANCE, std::map<std::string, Entry>> registry;
  return registry;
}


}  // namespace

bool RegisterBitmap(HINSTANCE instance, const char* name, BitmapPainter paint) {
  if (instance == nullptr || name == nullptr || IS_INTRESOURCE(name) || paint == nullptr) return false;
  auto [it, added] = Registry()[instance].emplace(ResourceKey(name), Entry{});
  if (!added) return false;
  it->second.paint = paint;
  return true;
}

const Bitmap* FindBitmap(HINSTANCE instance, const char* name) {
  if (name == nullptr) return nullptr;
  auto module = Registry().find(instance);
  if (module == Registry().end()) return nullptr;
  auto it = module->second.find(ResourceKey(name));
  if (it == module->second.end()) return nullptr;
  Entry& e = it->second;
  if (!e.drawn) e.drawn = std::make_unique<Bitmap>(e.paint());
  const Bitmap& b = *e.drawn;
  bool whole = b.width > 0 && b.height > 0 && b.pixels.size() == static_cast<std::size_t>(b.width) * b.height;
  return whole ? &b : nullptr;
}

BitmapRegistrar::BitmapRegistrar(const char* name, BitmapPainter paint) {
  RegisterBitmap(InstanceOf(reinterpret_cast<const void*>(paint)), name, paint);
}

BitmapRegistrar::BitmapRegistrar(unsigned id, BitmapPainter paint)
    : BitmapRegistrar(("#" + std::to_string(id)).c_str(), paint) {}

}  // namespace resources
