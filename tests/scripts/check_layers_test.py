#!/usr/bin/env python3
"""scripts/check-layers run on small source trees: the order of a layer's sub-folders, and the
cycles between them, each fault named with the file and line that makes it."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers"


def include(path):
    return f'#include "{path}"\n'


# thb's sub-folders in their order; each case adds or changes files over it.
ORDERED_MAIN = {
    "main/base/thb_state.h": "",
    "main/base/menus.cc": include("main/base/thb_state.h"),
    "main/edit/edit_field.cc": include("main/base/menus.h"),
    "main/print/print_subject.cc": include("main/edit/edit_field.h"),
    "main/defaults/system_defaults.cc": include("main/edit/edit_field.h"),
    "main/core/main_menu.cc": include("main/defaults/system_defaults.h")
    + include("main/print/print_subject.h") + include("main/base/thb_state.h"),
    "main/thb_main.cc": include("main/core/main_menu.h"),
    "fields/field_values.h": include("table/table_state.h"),
}

CASES = [
    # (name, files over the ordered tree, exit status, lines the output must hold)
    ("sub-folders in their order", {}, 0, ["no cycle"]),
    ("a shared part that includes the top, in a cycle",
     {"main/base/menus.cc": include("main/core/main_menu.h")}, 1,
     ['main/base/menus.cc:1: #include "main/core/main_menu.h": main/base/ may use only '
      "main/base/ of main/",
      "the sub-folders of main/ include each other in a cycle: main/core -> main/base -> "
      "main/core",
      '    main/base/menus.cc:1: #include "main/core/main_menu.h"',
      '    main/core/main_menu.cc:3: #include "main/base/thb_state.h"']),
    ("printing that reaches the defaults beside it, no cycle",
     {"main/print/print_subject.cc": include("main/defaults/system_defaults.h")}, 1,
     ['main/print/print_subject.cc:1: #include "main/defaults/system_defaults.h": main/print/ '
      "may use only main/base/, main/edit/, main/print/ of main/"]),
    ("a shared part that includes thb's main",
     {"main/edit/edit_field.cc": include("main/thb_main.h")}, 1,
     ['main/edit/edit_field.cc:1: #include "main/thb_main.h": main/edit/ may use only']),
    ("a sub-folder outside the order",
     {"main/extra/extra.cc": include("main/base/menus.h")}, 1,
     ["main/extra/: a sub-folder outside main/'s order (add it to check-layers)"]),
    ("a layer whose sub-folders have no order, in a cycle",
     {"fields/a/one.h": include("fields/b/two.h"), "fields/b/two.h": include("fields/a/one.h")},
     1,
     ["the sub-folders of fields/ include each other in a cycle: fields/a -> fields/b -> "
      "fields/a",
      '    fields/a/one.h:1: #include "fields/b/two.h"',
      '    fields/b/two.h:1: #include "fields/a/one.h"']),
    ("a layer whose sub-folders have no order, without a cycle",
     {"fields/a/one.h": include("fields/b/two.h"), "fields/b/two.h": ""}, 0, ["no cycle"]),
]


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, changes, status, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in {**ORDERED_MAIN, **changes}.items():
                    file = pathlib.Path(root) / path
                    file.parent.mkdir(parents=True, exist_ok=True)
                    file.write_text(text)
                run = subprocess.run([sys.executable, str(CHECK), root], capture_output=True,
                                     text=True, check=False)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                for line in expected:
                    self.assertIn(line, run.stdout)


if __name__ == "__main__":
    unittest.main()
