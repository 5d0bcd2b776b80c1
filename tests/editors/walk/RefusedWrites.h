#pragma once
// Files a disk refuses to take: a whole file written to a path refused here fails where it is put
// in place (renamed over the old one), as on a disk that refuses the write, so the old file stays
// as it was, or none stays where there was none. An offline project's folder refuses a store this
// way whether its record has a file or not. Every rename of the process passes here; only those
// onto a refused path fail.
#include <QString>

namespace RefusedWrites {
// `path`: absolute, its folder as it is on the disk (no link followed).
void Refuse(const QString& path);
void Allow(const QString& path);
void AllowAll();
}  // namespace RefusedWrites
