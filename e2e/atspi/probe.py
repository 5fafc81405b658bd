#!/usr/bin/python3
"""What a screen reader sees of one process, through AT-SPI.

    probe.py tree PID               the process's tree, one object a line
    probe.py listen PID SECONDS     its events for that long, one a line
    probe.py action PID NAME ACTION runs an action of the object so named

A line of the tree is  <depth> role | name | description | states | relations
with states and relations as comma-separated words, relations as
kind=target name. An event line is  type | detail1 | role | name |
parent role | parent name | extra, where extra, for a menu item, is its
key binding and, for the first event of a menu, the names of its items.
"""
import sys
import time

import pyatspi
from gi.repository import GLib


def application(pid, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.2)
    sys.exit(f"no accessible application for pid {pid}")


def relations(acc):
    out = []
    for r in acc.getRelationSet():
        kind = pyatspi.relationToString(r.getRelationType()).lower().replace(" ", "-")
        for i in range(r.getNTargets()):
            out.append(f"{kind}={r.getTarget(i).name}")
    return ",".join(out)


def states(acc):
    return ",".join(pyatspi.stateToString(s).replace(" ", "-") for s in acc.getState().getStates())


def clean(text):
    return (text or "").replace("\t", "\\t").replace("|", "/").replace("\n", "\\n")


def line(acc, depth):
    return (f"{depth} {acc.getRoleName()} | {clean(acc.name)} | {clean(acc.description)} | "
            f"{states(acc)} | {relations(acc)}")


def walk(acc, depth, out):
    out.append(line(acc, depth))
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def key_binding(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return ""
    return ";".join(action.getKeyBinding(i) for i in range(action.nActions))


def tree(pid):
    out = []
    walk(application(pid), 0, out)
    print("\n".join(out))


def listen(pid, seconds):
    application(pid)
    menus_told = set()

    def on_event(event):
        src = event.source
        try:
            if src is None or src.get_process_id() != pid:
                return
            parent = src.parent
            extra = ""
            if src.getRoleName() == "menu item":
                extra = "binding=" + key_binding(src)
                if parent is not None and parent.name not in menus_told:
                    menus_told.add(parent.name)
                    names = []
                    for i in range(parent.childCount):
                        item = parent.getChildAtIndex(i)
                        if item is not None and item.getRoleName() == "menu item":
                            names.append(f"{clean(item.name)}[{key_binding(item)}]")
                    extra += " items=" + ";".join(names)
            print(" | ".join([event.type, str(event.detail1), src.getRoleName(), clean(src.name),
                              parent.getRoleName() if parent else "", clean(parent.name) if parent else "",
                              extra]), flush=True)
        except GLib.Error:
            pass

    kinds = ["object:state-changed:focused", "focus:", "window:activate",
             "object:property-change:accessible-name",
             "object:property-change:accessible-description"]
    for kind in kinds:
        pyatspi.Registry.registerEventListener(on_event, kind)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()


def find(acc, name):
    if acc.name == name and acc.getRoleName() != "application":
        return acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            found = find(child, name)
            if found is not None:
                return found
    return None


def action(pid, name, wanted):
    target = find(application(pid), name)
    if target is None:
        sys.exit(f"no object named {name!r}")
    act = target.queryAction()
    for i in range(act.nActions):
        if act.getName(i) == wanted:
            act.doAction(i)
            return
    sys.exit(f"{name!r} has no action {wanted!r}")


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "tree":
        tree(int(sys.argv[2]))
    elif command == "listen":
        listen(int(sys.argv[2]), float(sys.argv[3]))
    elif command == "action":
        action(int(sys.argv[2]), sys.argv[3], sys.argv[4])
    else:
        sys.exit(f"unknown command {command}")
