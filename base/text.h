#pragma once

#include <QString>

#include <string>

// Text in the model and the dialogs: 8-bit, UTF-8 encoded.
using String = std::string;

int StrToInt(const String& text);
String IntToStr(int value);

inline QString ToQString(const String& s) { return QString::fromStdString(s); }
inline String FromQString(const QString& s) { return s.toStdString(); }
