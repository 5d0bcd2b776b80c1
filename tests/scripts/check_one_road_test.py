#!/usr/bin/env python3
"""scripts/check-one-road sees every shape of a page's road around the window's queue.

Each row is a page's file (as it would stand in src/editors/) holding one shape of a raw request,
or one that is no such road; the check runs on a tree of that page beside the declarations of the
controller's and the window's friends, and must name the page's line of the shape, or nothing.

    check_one_road_test.py SOURCE_ROOT
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
SCRIPT = ROOT / "scripts" / "check-one-road"
PAGE = "src/editors/demo/DemoPanel.cpp"

# What every page of the rows starts with; `@` marks the line the check must name.
HEAD = """\
#include <QTimer>
#include <functional>

#include "EditorWindow.h"
#include "controller/Vestro.h"
"""

# Shapes of a raw request from a page: each must be named at its marked line.
RAW = {
    "through the window's controller": """
        void DemoPanel::Remove(const QString& path) {
          @editorWindow()->vestro()->RequestDeletePath(editorWindow()->EditorShowPath(), path, this, QVariant());
        }""",
    "a local pointer": """
        void DemoPanel::Store(const QString& path) {
          Vestro* device = editorWindow()->vestro();
          @device->RequestStoreFile(editorWindow()->EditorShowPath(), path, QByteArray(), this, QVariant());
        }""",
    "a local reference": """
        void DemoPanel::Move(const QString& path) {
          Vestro& device = *editorWindow()->vestro();
          @device.RequestMoveFile(QString(), path, path + u'~', this, QVariant());
        }""",
    "a member pointer": """
        void DemoPanel::Copy(const QString& path) {
          @mDevice->RequestCopyFile(mShow, path, mShow + path, this, {});
        }""",
    "a cast": """
        void DemoPanel::Make(const QString& path) {
          @qobject_cast<Vestro*>(mDevice.data())->RequestCreateDirectory(mShow, path, nullptr, QVariant());
        }""",
    "a cast to the window's folder, the window's own arguments": """
        void DemoPanel::Remove(const QString& path) {
          @((ShowFolder*)editorWindow())->RequestDeletePath(path, this, QVariant());
        }""",
    "a lambda's capture": """
        void DemoPanel::Remove(const QString& path) {
          QTimer::singleShot(0, this, [device = editorWindow()->vestro(), path] {
            @device->RequestDeletePath(QString(), path, nullptr, QVariant());
          });
        }""",
    "a macro holding the call": """
        @#define REMOVE(device, path) (device)->RequestDeletePath(QString(), (path), nullptr, QVariant())
        void DemoPanel::Remove(const QString& path) { REMOVE(editorWindow()->vestro(), path); }""",
    "a macro pasting the name": """
        @#define DEVICE_CALL(device, operation) (device)->Request##operation
        void DemoPanel::Remove(const QString& path) {
          DEVICE_CALL(editorWindow()->vestro(), DeletePath)(QString(), path, nullptr, QVariant());
        }""",
    "a base class's pointer": """
        void DemoPanel::Store(const QString& path) {
          Device* device = editorWindow()->vestro();
          @static_cast<Vestro*>(device)->RequestStoreResource(QString(), {path, QByteArray(), std::nullopt}, nullptr, {});
        }""",
    "std::invoke of a member pointer": """
        void DemoPanel::Remove(const QString& path) {
          @std::invoke(&Vestro::RequestDeletePath, editorWindow()->vestro(), QString(), path, nullptr, QVariant());
        }""",
    "a member-function pointer held": """
        void DemoPanel::Remove(const QString& path) {
          @const auto remove = &Vestro::RequestDeletePath;
          (editorWindow()->vestro()->*remove)(QString(), path, nullptr, QVariant());
        }""",
    "a helper function in the page's file": """
        namespace {
        bool Remove(Vestro& device, const QString& path) {
          @return device.RequestDeletePath(QString(), path, nullptr, QVariant());
        }
        }  // namespace""",
    "a template helper": """
        template <typename Device>
        bool Remove(Device& device, const QString& path) {
          @return device.RequestDeletePath(QString(), path, nullptr, QVariant());
        }""",
    "a call split by lines and a comment": """
        void DemoPanel::Remove(const QString& path) {
          editorWindow()->vestro()
              -> /* the old file */
              @RequestDeletePath
              (QString(), path, nullptr, QVariant());
        }""",
    "a using-declaration in a subclass of the controller": """
        struct Opened : Vestro {
          @using Vestro::RequestDeletePath;
        };""",
    "the window's raw folder": """
        void DemoPanel::Store(const QString& path) {
          @editorWindow()->folder().RequestStoreFile(path, QByteArray(), this, QVariant());
        }""",
    "a record read into the page's own record": """
        void DemoPanel::Read(const std::shared_ptr<Resource>& record) {
          @editorWindow()->folder().RequestLoadResource(record, this, QVariant());
        }""",
    "a read past the window": """
        void DemoPanel::Read(const QString& path) {
          @editorWindow()->vestro()->RequestLoadFile(editorWindow()->EditorShowPath(), path, this, QVariant());
        }""",
    "a listing past the window": """
        void DemoPanel::List(const QString& path) {
          @mDevice->GetDirectoryListingFromPath(mShow, path, this, QVariant());
        }""",
    "a member pointer to a read": """
        void DemoPanel::Read(const QString& path) {
          @std::invoke(&EditorWindow::RequestLoadFile, editorWindow(), path, this, QVariant());
        }""",
    "a class taking the name of a friend of the controller": """
        @class NavigatorWindow {
         public:
          static bool Remove(Vestro& device, const QString& path);
        };""",
    "a class taking the name of a friend of the window": """
        @struct RecordRereads {
          static void Read(EditorWindow& window);
        };""",
    "access turned off": """
        @#define private public
        #include "controller/Vestro.h\"""",
}

# What is no road around the queue: nothing may be named.
CLEAN = {
    "the window's plain read": """
        void DemoPanel::Read(const QString& path) { editorWindow()->RequestLoadFile(path, this, QVariant()); }""",
    "the window's listing": """
        void DemoPanel::List(const QString& path) {
          editorWindow()->GetDirectoryListingFromPath(path, this, QVariant::fromValue<qint64>(7));
        }""",
    "a name in a comment or a text": """
        // A page never calls RequestDeletePath itself.
        void DemoPanel::Tell() { Log(QStringLiteral("RequestStoreFile(a, b, c, d)")); }""",
    "a ticket of the window": """
        void DemoPanel::Remove(const QString& path) {
          editorWindow()->AsyncAdd(AsyncItem::DeleteFile(path, QVariant(), nullptr));
        }""",
    "a macro pasting other names": """
        #define FIELD(name) m##name
        #define LABEL(name) name##Label""",
    "a friend's name declared, not defined": """
        class NavigatorWindow;
        void DemoPanel::Tell(NavigatorWindow* navigator) { Log(navigator != nullptr); }""",
}


def page(body):
    """The page's text and the line the mark stands on (none without a mark)."""
    lines = (HEAD + textwrap.dedent(body)).split("\n")
    marked = None
    for number, line in enumerate(lines, start=1):
        if "@" in line:
            marked = number
            lines[number - 1] = line.replace("@", "", 1)
    return "\n".join(lines) + "\n", marked


class CheckOneRoadTest(unittest.TestCase):
    def run_on(self, text):
        """The check's exit code and lines on a tree of the page beside the friends' declarations."""
        with tempfile.TemporaryDirectory() as folder:
            tree = pathlib.Path(folder)
            for declared in ("src/device/controller/Vestro.h", "src/show/EditorWindow.h"):
                (tree / declared).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy(ROOT / declared, tree / declared)
            (tree / PAGE).parent.mkdir(parents=True, exist_ok=True)
            (tree / PAGE).write_text(text, encoding="utf-8")
            done = subprocess.run([sys.executable, str(SCRIPT), str(tree)], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_every_shape_of_a_raw_request_is_named(self):
        for name, body in RAW.items():
            with self.subTest(shape=name):
                text, marked = page(body)
                self.assertIsNotNone(marked, "the row marks no line")
                code, lines = self.run_on(text)
                self.assertEqual(code, 1, lines)
                self.assertIn(f"{PAGE}:{marked}", [line.split(": ", 1)[0] for line in lines], lines)

    def test_what_is_no_road_is_not_named(self):
        for name, body in CLEAN.items():
            with self.subTest(shape=name):
                text, _ = page(body)
                self.assertEqual(self.run_on(text), (0, []))

    def test_the_program_takes_no_road_around_the_queue(self):
        done = subprocess.run([sys.executable, str(SCRIPT), str(ROOT)], capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main(verbosity=2)
