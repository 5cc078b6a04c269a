// Texts between the window system (bytes, UTF-8 where they are not plain
// ASCII) and Qt.
#pragma once

#include <QString>
#include <string>

namespace ui::qt {

inline QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
inline std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace ui::qt
