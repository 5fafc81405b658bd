# A connection to the X server over the display's local socket, for the
# test scripts that speak the protocol themselves (perl-base is on every
# Debian system; xdotool cannot send what they send).
#
#   use XConn;
#   XConn::Connect();              # dies when it cannot
#   XConn::Request($bytes);        # one request; $XConn::Seq is its number
#   my $r = XConn::ReplyTo($XConn::Seq);  # undef for an error ($XConn::Error)
package XConn;
use strict;
use warnings;
use IO::Socket::UNIX;

our ($Sock, $Root, $Seq, $Error) = (undef, 0, 0, '');

sub ReadN {
    my ($n) = @_;
    my $buf = '';
    while (length($buf) < $n) {
        my $got = sysread($Sock, $buf, $n - length($buf), length($buf));
        die "connection closed by the X server\n" unless $got;
    }
    return $buf;
}

# The MIT-MAGIC-COOKIE-1 for display $number in $XAUTHORITY (an XWayland
# server asks for one; our Xvfb uses none): entries of family, address,
# display number, name and data, each a big-endian length and its bytes.
sub Cookie {
    my ($number) = @_;
    my $file = $ENV{XAUTHORITY} or return ('', '');
    open(my $fh, '<:raw', $file) or return ('', '');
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
        return ($name, $data) if $name eq 'MIT-MAGIC-COOKIE-1' && ($entryNumber eq '' || $entryNumber eq $number);
    }
    return ('', '');
}

sub Connect {
    my $display = $ENV{DISPLAY} // die "DISPLAY is not set\n";
    $display =~ /^(?:unix)?:(\d+)(?:\.\d+)?$/ or die "only local displays are supported: $display\n";
    my $number = $1;
    $Sock = IO::Socket::UNIX->new(Type => SOCK_STREAM, Peer => "/tmp/.X11-unix/X$number")
        or die "cannot connect to $display: $!\n";
    binmode $Sock;
    my ($authName, $authData) = Cookie($number);
    my $pad4 = sub { my ($s) = @_; return $s . ("\0" x ((4 - length($s) % 4) % 4)); };
    # Connection set-up, little-endian.
    syswrite($Sock, pack('a1 x S S S S x2', 'l', 11, 0, length($authName), length($authData))
        . $pad4->($authName) . $pad4->($authData));
    my ($status, $major, $minor, $extra) = unpack('C x S S S', ReadN(8));
    my $setup = ReadN($extra * 4);
    die "X server refused the connection\n" unless $status == 1;
    # The first screen's root window follows the fixed part, the vendor
    # string and the pixmap formats.
    my ($vendorLen, $formats) = (unpack('x16 S x2 x C', $setup))[0, 1];
    my $pad = ($vendorLen + 3) & ~3;
    $Root = unpack('L', substr($setup, 32 + $pad + 8 * $formats, 4));
    $Seq = 0;
}

sub Request {
    my ($bytes) = @_;
    syswrite($Sock, $bytes);
    $Seq++;
}

# Reads replies and events until the reply to request number $want; undef
# for an error, with $Error saying which.
sub ReplyTo {
    my ($want) = @_;
    while (1) {
        my $pkt = ReadN(32);
        my ($code, $detail, $s, $len) = unpack('C C S L', $pkt);
        if ($code == 0) {
            next unless $s == $want;
            $Error = "X error $detail (request $s)";
            return undef;
        }
        if ($code == 1) {
            $pkt .= ReadN($len * 4) if $len;
            return $pkt if $s == $want;
        }
    }
}

1;
