#!/bin/sh
# KYTE_MAN_PROGRAM=PROGRAM KYTE_MAN_ARGS="..." help-for-man.sh OPTION...
#
# What help2man reads of a program: the output of PROGRAM KYTE_MAN_ARGS
# OPTION..., with what help2man would misread in Qt's help laid out anew.
# Qt wraps an option's text at 79 characters, at the line's last space or, in
# Japanese, where the line has none, inside a word: such a break is joined
# again, since the page fills its lines anew and would put a space there. An
# option's text that begins with an option ("--replay と共に") would be taken
# for more names of the option: it starts on the next line instead. A
# description's line of Japanese broken for the terminal is joined with the
# next for the same reason, and an example under it stays an example. And
# help2man knows the usage line and the
# options' heading by the words of its Japanese.
set -e
# shellcheck disable=SC2086 # KYTE_MAN_ARGS is a list of words
help=$("$KYTE_MAN_PROGRAM" $KYTE_MAN_ARGS "$@" 2>&1)
printf '%s\n' "$help" | perl -CSD -Mutf8 -e '
  my (@out, $column, $options);
  my $japanese = qr/[\p{Han}\p{Hiragana}\p{Katakana}\x{3000}-\x{303F}\x{FF00}-\x{FFEF}]/;
  while (<STDIN>) {
    chomp;
    # The words of Qt in its Japanese or, without its translations, in English.
    s/^(?:使い方|Usage):(.*?)(?: \[(?:options|オプション)\])?$/使用法:$1 [オプション]/ if $. == 1;
    $options ||= s/^(?:オプション|Options):$/オプション:/;
    # Before the options, a line of Japanese goes on in the next.
    if (!$options && @out > 1 && $out[-1] =~ /$japanese$/ && /^$japanese/) {
      $out[-1] .= $_;
      next;
    }
    # An indented example after a line that ends in a colon is no subsection.
    push @out, "" if !$options && /^ / && @out > 1 && $out[-1] =~ /:$/;
    # The options'"'"' texts stand in one column, where their continuations begin.
    $column //= length $1 if @out && $out[-1] =~ /^  -/ && /^( {3,})\S/;
    if (defined $column && /^ {$column}(\S.*)$/ && @out && length $out[-1] > $column
        && substr($out[-1], $column) !~ / /) {
      $out[-1] .= $1;
      next;
    }
    push @out, $_;
  }
  for (@out) {
    if (defined $column && /^  -/ && length > $column && substr($_, $column - 2, 3) =~ /^  -/) {
      my $names = substr($_, 0, $column) =~ s/ +$//r;
      $_ = $names . "\n" . " " x $column . substr($_, $column);
    }
    print "$_\n";
  }
'
