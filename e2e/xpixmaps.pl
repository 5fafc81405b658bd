#!/usr/bin/perl
# xpixmaps.pl WINDOW: the pixmaps the X server holds for the client that
# owns WINDOW, as "COUNT BYTES", from the server's resource extension;
# exit 2 when the server has no such extension.
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use XConn;

my $window = hex($ARGV[0] // die "usage: xpixmaps.pl WINDOW\n");
XConn::Connect();
my $pad4 = sub { my ($s) = @_; return $s . ("\0" x ((4 - length($s) % 4) % 4)); };

my $name = 'X-Resource';
XConn::Request(pack('C x S S x2', 98, 2 + int((length($name) + 3) / 4), length($name)) . $pad4->($name));
my $r = XConn::ReplyTo($XConn::Seq) // die "QueryExtension: $XConn::Error\n";
my ($present, $major) = unpack('x8 C C', $r);
exit 2 unless $present;

XConn::Request(pack('C C S', $major, 1, 1));
$r = XConn::ReplyTo($XConn::Seq) // die "QueryClients: $XConn::Error\n";
my $clients = unpack('x8 L', $r);
my $base;
for my $i (0 .. $clients - 1) {
    my ($b, $mask) = unpack('L L', substr($r, 32 + 8 * $i, 8));
    $base = $b if ($window & ~$mask) == $b;
}
die "no client owns window $ARGV[0]\n" unless defined $base;

my $atom = 'PIXMAP';
XConn::Request(pack('C C S S x2', 16, 1, 2 + int((length($atom) + 3) / 4), length($atom)) . $pad4->($atom));
$r = XConn::ReplyTo($XConn::Seq) // die "InternAtom: $XConn::Error\n";
my $pixmapType = unpack('x8 L', $r);

XConn::Request(pack('C C S L', $major, 2, 2, $base));
$r = XConn::ReplyTo($XConn::Seq) // die "QueryClientResources: $XConn::Error\n";
my $types = unpack('x8 L', $r);
my $count = 0;
for my $i (0 .. $types - 1) {
    my ($type, $n) = unpack('L L', substr($r, 32 + 8 * $i, 8));
    $count = $n if $type == $pixmapType;
}
XConn::Request(pack('C C S L', $major, 3, 2, $base));
$r = XConn::ReplyTo($XConn::Seq) // die "QueryClientPixmapBytes: $XConn::Error\n";
my ($bytes, $overflow) = unpack('x8 L L', $r);
print "$count ", $bytes + $overflow * 4294967296, "\n";
