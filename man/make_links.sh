#!/bin/sh
# Makes LINK_DIR hold a symbolic link NAME.3 -> PAGE for every name but the
# first that the NAME section of a PAGE lists with .Nm, so that `man 3 NAME`
# opens the page of its family. The first name is the page's own, its file
# name; no name may be listed by two pages.
#   make_links.sh LINK_DIR PAGE...
set -e
link_dir=$1
shift
rm -rf "$link_dir"
mkdir -p "$link_dir"
for page in "$@"; do
  file=${page##*/}
  first=
  for name in $(sed -n '/^\.Sh NAME$/,/^\.Sh /s/^\.Nm \([A-Za-z_][A-Za-z0-9_]*\).*/\1/p' "$page"); do
    if [ -z "$first" ]; then
      first=$name
      [ "$first.3" = "$file" ] || { echo "$page: the first name of its NAME section is $first" >&2; exit 1; }
    elif [ -e "$link_dir/$name.3" ] || [ -L "$link_dir/$name.3" ] || [ -e "${page%/*}/$name.3" ]; then
      echo "$page: $name is named by another page too" >&2
      exit 1
    else
      ln -s "$file" "$link_dir/$name.3"
    fi
  done
done
