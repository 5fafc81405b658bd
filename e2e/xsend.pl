#!/usr/bin/perl
# Sends an EWMH client message to the root window, as a taskbar or pager
# does, speaking the X11 protocol directly over the display's local socket
# (perl-base is on every Debian system; xdotool cannot send these).
#
#   xsend.pl WINDOW MESSAGE_TYPE [DATA0 [DATA1 ...]]
#
# DATA are numbers or atom names. Examples:
#   xsend.pl 0x400007 _NET_CLOSE_WINDOW 0 2
#   xsend.pl 0x400007 _NET_WM_STATE 1 _NET_WM_STATE_ABOVE 0 2
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use XConn;

@ARGV >= 2 or die "usage: $0 WINDOW MESSAGE_TYPE [DATA...]\n";
my ($window, $type, @data) = @ARGV;
$window = $window =~ /^0x/i ? hex($window) : int($window);

XConn::Connect();

sub atom {
    my ($name) = @_;
    return int($name) if $name =~ /^-?\d+$/;
    return hex($name) if $name =~ /^0x/i;
    my $n = length($name);
    my $p = (4 - $n % 4) % 4;
    XConn::Request(pack('C C S S x2 a*', 16, 0, 2 + ($n + $p) / 4, $n, $name . ("\0" x $p)));
    return unpack('x8 L', XConn::ReplyTo($XConn::Seq) // die "$XConn::Error\n");
}

my $typeAtom = atom($type);
my @words = map { atom($_) } @data;
push @words, 0 while @words < 5;
my $event = pack('C C S L L L5', 33, 32, 0, $window, $typeAtom, @words[0 .. 4]);
# SendEvent to the root, SubstructureNotify | SubstructureRedirect.
XConn::Request(pack('C C S L L a32', 25, 0, 11, $XConn::Root, (1 << 19) | (1 << 20), $event));
# GetInputFocus as a round trip, so that an error comes back before we exit.
XConn::Request(pack('C x S', 43, 1));
XConn::ReplyTo($XConn::Seq) // die "$XConn::Error\n";
exit 0;
