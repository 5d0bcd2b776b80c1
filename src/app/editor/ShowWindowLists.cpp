#include "editor/ShowWindowLists.h"

#include "EditorWindow.h"

QStringList ShowWindowLists::CueStackNames() const { return mWindow ? mWindow->CueStackNames() : QStringList(); }

QStringList ShowWindowLists::ZoneNames() const { return mWindow ? mWindow->ZoneNames() : QStringList(); }
