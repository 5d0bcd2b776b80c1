#pragma once
// The window a network node opens where a controller opens its show editor: a placeholder
// until nodes have settings of their own here.
#include <QMainWindow>
#include <QPointer>

#include "catalogue/Node.h"

class QLabel;

class NodeWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window titled with the node's name and shows it; it deletes itself when closed.
  explicit NodeWindow(Node* node, QWidget* parent = nullptr);

  Node* node() const { return mNode.data(); }
  QLabel* Label1 = nullptr;

 private:
  QPointer<Node> mNode;
};
