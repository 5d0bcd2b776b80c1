#pragma once
// Bytes written as hexadecimal digits in a test (spaces allowed between them).
#include <QByteArray>

inline QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }
