#pragma once
// Files dropped on a show's file browser go up through the transfer library's upload window.
#include "lists/UploadWindowFactory.h"

class AppUploadWindows : public UploadWindowFactory {
 public:
  void ShowUploadWindow(EditorWindow& window, const QString& dstPath, const QStringList& items, QWidget* parent,
                        Handlers handlers) override;
};
