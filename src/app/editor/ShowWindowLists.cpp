#include "editor/ShowWindowLists.h"

#include "editor/ShowEditorWindow.h"

QStringList ShowWindowLists::CueStackNames() const { return mWindow ? mWindow->stackList : QStringList(); }

QStringList ShowWindowLists::ZoneNames() const { return mWindow ? mWindow->zoneList : QStringList(); }
