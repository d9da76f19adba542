#!/usr/bin/perl
# Writes a program's section 1 manual page, NAME.1 and NAME.1.gz (gzip -9n),
# from its own --help through help2man, with the hand-written sections of an
# include file for what the help does not say. With --commands it also runs
# "PROGRAM COMMAND --help" for every command the main help lists and adds
# those texts as a COMMANDS section, so the page follows the help as it grows.
#
# The page is dated by the newest entry of the package changelog, so the same
# sources always give the same page, and every character outside ASCII is
# written as a groff escape, so the page renders without a preprocessor, with
# an ASCII fallback for terminals without the character.
use strict;
use warnings;
use Getopt::Long;
use Time::Local qw(timegm);
use Unicode::Normalize qw(NFKD);

my ($program, $name, $version, $include, $changelog, $output_dir, $commands);
GetOptions(
    'program=s'    => \$program,
    'name=s'       => \$name,
    'version=s'    => \$version,
    'include=s'    => \$include,
    'changelog=s'  => \$changelog,
    'output-dir=s' => \$output_dir,
    'commands'     => \$commands,
) or die "usage: $0 --program PATH --name NAME --version V --include H2M --changelog FILE --output-dir DIR [--commands]\n";
for ($program, $name, $version, $include, $changelog, $output_dir) {
    defined or die "$0: every option but --commands is required\n";
}

# The help must not depend on who builds the page.
$ENV{LC_ALL}   = 'C.UTF-8';
$ENV{LANGUAGE} = '';
delete $ENV{KELVAD_PRINTER_LINK};
# A sanitizer build's leak report at exit would end the run with a failure.
$ENV{ASAN_OPTIONS}    = 'detect_leaks=0';
$ENV{SOURCE_DATE_EPOCH} = changelog_epoch($changelog);

sub changelog_epoch {
    my ($path) = @_;
    my %months = (Jan => 0, Feb => 1, Mar => 2, Apr => 3, May => 4, Jun => 5,
                  Jul => 6, Aug => 7, Sep => 8, Oct => 9, Nov => 10, Dec => 11);
    open my $in, '<', $path or die "$0: $path: $!\n";
    while (my $line = <$in>) {
        next unless $line =~ /^ -- .*>  \w{3}, (\d{1,2}) (\w{3}) (\d{4}) (\d\d):(\d\d):(\d\d) ([+-])(\d\d)(\d\d)\s*$/;
        die "$0: $path: unknown month $2\n" unless exists $months{$2};
        my $utc = timegm($6, $5, $4, $1, $months{$2}, $3);
        my $offset = ($8 * 60 + $9) * 60;
        return $7 eq '+' ? $utc - $offset : $utc + $offset;
    }
    die "$0: $path: no trailer line with a date\n";
}

sub help_of {
    my @args = @_;
    open my $out, '-|', $program, @args, '--help' or die "$0: cannot run $program: $!\n";
    local $/;
    my $text = <$out>;
    close $out or die "$0: '$name @args --help' failed\n";
    return $text;
}

# Verbatim help text as roff: a backslash is written \e, and a line starting
# with a control character is protected with \&.
sub verbatim {
    my ($text) = @_;
    my @lines;
    for my $line (split /\n/, $text) {
        $line =~ s/\\/\\e/g;
        $line =~ s/-/\\-/g;
        $line =~ s/^([.'])/\\&$1/;
        push @lines, $line;
    }
    return join("\n", @lines) . "\n";
}

sub command_section {
    my @names;
    my %seen;
    my $in_list = 0;
    for my $line (split /\n/, help_of()) {
        if ($line =~ /^Commands:\s*$/) { $in_list = 1; next; }
        next unless $in_list;
        last if $line !~ /^\s+\S/;
        my ($words) = $line =~ /^\s+(\S+(?: \S+)*?)(?:\s{2,}|$)/;
        next if !defined $words || $words =~ /(^| )-/;  # an option of a command, not a command
        push @names, $words unless $seen{$words}++;
    }
    die "$0: the help of $name lists no commands\n" unless @names;
    my $section = "[COMMANDS]\n"
        . "Each command's own help, as \\fB$name\\fR \\fIcommand\\fR \\fB\\-\\-help\\fR prints it.\n";
    for my $command (@names) {
        $section .= ".SS \"$name $command\"\n.nf\n" . verbatim(help_of(split / /, $command)) . ".fi\n";
    }
    return $section;
}

# A terminal without UTF-8 (LANG=C, man -Tascii) has no glyph for most of
# those characters, and groff would warn and leave them out: each gets a
# fallback (.fchar) for such devices, its compatibility form in ASCII (the
# full-width comma of a code page's name is a comma there).
sub ascii_fallbacks {
    my ($text) = @_;
    my %seen;
    my $requests = '';
    for my $char (sort grep { !$seen{$_}++ } $text =~ /([^\x00-\x7f])/g) {
        my $ascii = NFKD($char);
        $ascii =~ s/[^\x20-\x7e]//g;
        $ascii = '?' if $ascii eq '';
        $ascii =~ s/\\/\\e/g;
        $ascii =~ s/ /\\ /g;
        $requests .= sprintf(".fchar \\[u%04X] %s\n", ord $char, $ascii);
    }
    return $requests;
}

sub ascii_roff {
    my ($text) = @_;
    utf8::decode($text) or die "$0: the page of $name is not UTF-8\n";
    my $fallbacks = ascii_fallbacks($text);
    $text =~ s/([^\x00-\x7f])/sprintf('\\[u%04X]', ord $1)/ge;
    $text =~ s/^(\.TH .*\n)/$1$fallbacks/m or die "$0: the page of $name has no .TH line\n" if $fallbacks;
    return $text;
}

my $page_include = "$output_dir/$name.h2m";
{
    open my $in, '<', $include or die "$0: $include: $!\n";
    local $/;
    my $text = <$in>;
    $text .= "\n" . command_section() if $commands;
    open my $out, '>', $page_include or die "$0: $page_include: $!\n";
    print $out $text;
    close $out or die "$0: $page_include: $!\n";
}

my $page = "$output_dir/$name.1";
system('help2man', '--no-info', '--locale=C.UTF-8', "--version-string=$version", "--include=$page_include",
       "--output=$page.tmp", $program) == 0
    or die "$0: help2man failed for $name\n";
{
    open my $in, '<', "$page.tmp" or die "$0: $page.tmp: $!\n";
    local $/;
    my $text = ascii_roff(<$in>);
    open my $out, '>', $page or die "$0: $page: $!\n";
    print $out $text;
    close $out or die "$0: $page: $!\n";
    unlink "$page.tmp";
}
system('sh', '-c', 'gzip -9n < "$1" > "$2"', 'sh', $page, "$page.gz") == 0
    or die "$0: gzip failed for $page\n";
