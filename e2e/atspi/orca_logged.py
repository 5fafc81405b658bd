#!/usr/bin/python3
"""Runs the installed screen reader with its debug log written a line at a
time, so that a test can wait for what it speaks as it speaks it: the
reader opens its log block-buffered, and a line may otherwise sit in the
buffer until more comes.

    orca_logged.py --debug-file FILE [orca's other options]
"""
import builtins
import runpy
import sys

LOG = sys.argv[sys.argv.index("--debug-file") + 1]
_open = builtins.open


def _open_log_by_line(file, mode="r", *args, **kwargs):
    if file == LOG and "w" in mode:
        kwargs["buffering"] = 1
        return _open(file, mode, **kwargs)
    return _open(file, mode, *args, **kwargs)


builtins.open = _open_log_by_line
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
