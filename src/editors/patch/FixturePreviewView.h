#pragma once
// The viewer of the add-fixture dialog's preview pages. Its pictures come from the dialog, never
// from a path or the network, and are asked for only when they are painted: a picture is laid out
// at the size its page gives, so a grid of hundreds of fixtures reads only the pictures in view.
// A page naming any other resource gets nothing.
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "SealedTextViewer.h"

class FixturePreviewView : public SealedTextViewer {
  Q_OBJECT
 public:
  // The source gives the picture at a page's image address; a null picture for an unknown one.
  explicit FixturePreviewView(std::function<QImage(const QString&)> pictures, QWidget* parent = nullptr);
};
