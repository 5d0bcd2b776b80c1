#pragma once
// Turns the raw frames of a recorded stack into the crash report's cleaned stack: one readable
// function per frame of the program, numbered from the outermost frame, with the frames of the
// process start-up, of the throw machinery and those without a symbol left out.
#include <QString>
#include <QStringList>

namespace StackCleaner {
// A frame text as the system's symbol lookup writes it, "module(symbol+0xoffset) [0xaddress]", as
// the demangled function ("App::Event_Opening()"); empty for a frame to leave out. Never fails.
QString CleanMangledFunction(const QString& frame);
// Walks the frames from the last index L down to 0 and lists each that cleans to a text as
// "(" + (L - k) + ")  " + the text; left-out frames keep their numbers, so numbers may skip.
QStringList CleanStack(const QStringList& frames);
}  // namespace StackCleaner
