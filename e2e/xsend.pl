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
use IO::Socket::UNIX;

@ARGV >= 2 or die "usage: $0 WINDOW MESSAGE_TYPE [DATA...]\n";
my ($window, $type, @data) = @ARGV;
$window = $window =~ /^0x/i ? hex($window) : int($window);

my $display = $ENV{DISPLAY} // die "DISPLAY is not set\n";
$display =~ /^(?:unix)?:(\d+)(?:\.\d+)?$/ or die "only local displays are supported: $display\n";
my $number = $1;
my $sock = IO::Socket::UNIX->new(Type => SOCK_STREAM, Peer => "/tmp/.X11-unix/X$number")
    or die "cannot connect to $display: $!\n";
binmode $sock;

sub readn {
    my ($n) = @_;
    my $buf = '';
    while (length($buf) < $n) {
        my $got = sysread($sock, $buf, $n - length($buf), length($buf));
        die "connection closed by the X server\n" unless $got;
    }
    return $buf;
}

# The MIT-MAGIC-COOKIE-1 for this display in $XAUTHORITY (an XWayland
# server asks for one; our Xvfb uses none): entries of family, address,
# display number, name and data, each a big-endian length and its bytes.
my ($authName, $authData) = ('', '');
if (my $file = $ENV{XAUTHORITY}) {
    if (open(my $fh, '<:raw', $file)) {
        local $/;
        my $all = <$fh>;
        my $at = 0;
        my $field = sub {
            my $n = unpack('n', substr($all, $at, 2));
            my $v = substr($all, $at + 2, $n);
            $at += 2 + $n;
            return $v;
        };
        while ($at + 2 <= length($all)) {
            $at += 2; # family
            $field->(); # address
            my ($entryNumber, $name, $data) = ($field->(), $field->(), $field->());
            if ($name eq 'MIT-MAGIC-COOKIE-1' && ($entryNumber eq '' || $entryNumber eq $number)) {
                ($authName, $authData) = ($name, $data);
                last;
            }
        }
    }
}
my $pad4 = sub { my ($s) = @_; return $s . ("\0" x ((4 - length($s) % 4) % 4)); };

# Connection set-up, little-endian.
syswrite($sock, pack('a1 x S S S S x2', 'l', 11, 0, length($authName), length($authData))
    . $pad4->($authName) . $pad4->($authData));
my ($status, $major, $minor, $extra) = unpack('C x S S S', readn(8));
my $setup = readn($extra * 4);
die "X server refused the connection\n" unless $status == 1;
# The first screen's root window follows the fixed part, the vendor string
# and the pixmap formats.
my ($vendorLen, $formats) = (unpack('x16 S x2 x C', $setup))[0, 1];
my $pad = ($vendorLen + 3) & ~3;
my $root = unpack('L', substr($setup, 32 + $pad + 8 * $formats, 4));

my $seq = 0;

sub request {
    my ($bytes) = @_;
    syswrite($sock, $bytes);
    $seq++;
}

# Reads replies and events until the reply to request number $want.
sub reply_to {
    my ($want) = @_;
    while (1) {
        my $pkt = readn(32);
        my ($code, $detail, $s, $len) = unpack('C C S L', $pkt);
        if ($code == 0) {
            die "X error $detail (request $s)\n" if $s == $want;
            next;
        }
        if ($code == 1) {
            $pkt .= readn($len * 4) if $len;
            return $pkt if $s == $want;
        }
    }
}

sub atom {
    my ($name) = @_;
    return int($name) if $name =~ /^-?\d+$/;
    return hex($name) if $name =~ /^0x/i;
    my $n = length($name);
    my $p = (4 - $n % 4) % 4;
    request(pack('C C S S x2 a*', 16, 0, 2 + ($n + $p) / 4, $n, $name . ("\0" x $p)));
    return unpack('x8 L', reply_to($seq));
}

my $typeAtom = atom($type);
my @words = map { atom($_) } @data;
push @words, 0 while @words < 5;
my $event = pack('C C S L L L5', 33, 32, 0, $window, $typeAtom, @words[0 .. 4]);
# SendEvent to the root, SubstructureNotify | SubstructureRedirect.
request(pack('C C S L L a32', 25, 0, 11, $root, (1 << 19) | (1 << 20), $event));
# GetInputFocus as a round trip, so that an error comes back before we exit.
request(pack('C x S', 43, 1));
reply_to($seq);
exit 0;
