#!/usr/bin/perl
# What a click would reach now, asked of the X server directly over the
# display's local socket, through XConn.pm as xsend.pl does (xdotool names the window under
# the pointer differently under each window manager, and cannot tell a
# grab at all).
#
#   xpointer.pl path      the windows under the pointer, from the root's
#                         child down to the deepest, one a line, in hex
#   xpointer.pl grabbed   exit 0 when another client holds the pointer
#                         (a window manager's move, a menu), else 1
#   xpointer.pl keyboard  exit 0 when another client holds the keyboard
#                         (a window manager's keyboard move), else 1
#   xpointer.pl click BUTTON COUNT GAP
#                         COUNT clicks where the pointer is, GAP ms apart
#                         as the server times them: handed over in one
#                         write, they keep their gap however late this
#                         process runs (xdotool's own clicks, a busy
#                         machine's moments apart, can fall out of a
#                         double-click)
#
# A click reaches the deepest window on the path unless the pointer is
# grabbed; a window left on the path (a frame a window manager keeps for a
# moment after its client has gone, a hot corner) takes it instead.
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use XConn;

my $what = $ARGV[0] // '';
(@ARGV == 1 && $what =~ /^(path|grabbed|keyboard)$/) || (@ARGV == 4 && $what eq 'click' && "@ARGV[1..3]" =~ /^\d+ \d+ \d+$/)
    or die "usage: $0 path | grabbed | keyboard | click BUTTON COUNT GAP\n";

XConn::Connect();

if ($what eq 'path') {
    # QueryPointer names the child of the asked window that holds the
    # pointer; asked again of that child, the next one down.
    my $w = $XConn::Root;
    while (1) {
        XConn::Request(pack('C x S L', 38, 2, $w));
        my $r = XConn::ReplyTo($XConn::Seq) // last;
        my $child = unpack('x12 L', $r);
        last unless $child;
        printf "0x%x\n", $child;
        $w = $child;
    }
    exit 0;
}

if ($what eq 'click') {
    my (undef, $button, $count, $gap) = @ARGV;
    my $name = 'XTEST';
    my $p = (4 - length($name) % 4) % 4;
    XConn::Request(pack('C x S S x2 a*', 98, 2 + (length($name) + $p) / 4, length($name), $name . ("\0" x $p)));
    my $r = XConn::ReplyTo($XConn::Seq) // die "QueryExtension failed\n";
    my ($present, $major) = unpack('x8 C C', $r);
    die "the X server has no XTEST\n" unless $present;
    # XTestFakeInput: type, button, the delay before the server takes it.
    my $fake = sub { pack('C C S C C x2 L L x8 s s x4 x2 x1 C', $major, 2, 9, $_[0], $button, $_[1], 0, 0, 0, 0) };
    my $bytes = '';
    for my $i (1 .. $count) {
        $bytes .= $fake->(4, $i == 1 ? 0 : $gap) . $fake->(5, 0);
    }
    syswrite($XConn::Sock, $bytes);
    $XConn::Seq += 2 * $count;
    XConn::Request(pack('C x S', 43, 1));
    XConn::ReplyTo($XConn::Seq);
    exit 0;
}

if ($what eq 'keyboard') {
    # GrabKeyboard on the root, asynchronous, at the current time: as for
    # the pointer below. A grab we got is let go at once.
    XConn::Request(pack('C C S L L C C x2', 31, 0, 4, $XConn::Root, 0, 1, 1));
    my $r = XConn::ReplyTo($XConn::Seq) // die "GrabKeyboard failed\n";
    my $grab = unpack('x1 C', $r);
    if ($grab == 0) {
        XConn::Request(pack('C x S L', 32, 2, 0));
        XConn::Request(pack('C x S', 43, 1));
        XConn::ReplyTo($XConn::Seq);
    }
    exit($grab == 1 ? 0 : 1);
}

# GrabPointer on the root, no events, asynchronous, at the current time:
# AlreadyGrabbed (1) when someone else has it. A grab we got is let go at
# once; the enter and leave it causes are marked as a grab's, which
# clients ignore.
XConn::Request(pack('C C S L S C C L L L', 26, 0, 6, $XConn::Root, 0, 1, 1, 0, 0, 0));
my $r = XConn::ReplyTo($XConn::Seq) // die "GrabPointer failed\n";
my $grab = unpack('x1 C', $r);
if ($grab == 0) {
    XConn::Request(pack('C x S L', 27, 2, 0));
    XConn::Request(pack('C x S', 43, 1));
    XConn::ReplyTo($XConn::Seq);
}
exit($grab == 1 ? 0 : 1);
