#include "lists/VSFileListbox.h"

VSFileListbox::VSFileListbox(QWidget* parent) : SuperListBox(parent) {}
