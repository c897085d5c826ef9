#!/usr/bin/env bash
# Builds and runs the benchmarks; they print figures and assert nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release
# Real books for bench_real_books: manuals from Debian's documentation
# packages, downloaded once into build-bench/real-books/ (never by the tests).
books_dir=build-bench/real-books
real_books=(
  "texlive-pictures-doc usr/share/doc/texlive-doc/generic/pgf/pgfmanual.pdf"
  "texlive-pstricks-doc usr/share/doc/texlive-doc/generic/pst-geo/pst-geo-doc.pdf"
  "texlive-lang-portuguese usr/share/doc/texlive-doc/latex/lshort-portuguese/pt-lshort.pdf"
  "texlive-latex-base-doc usr/share/doc/texlive-doc/latex/amsmath/amsldoc.pdf"
)
book_paths=()
mkdir -p "$books_dir"
for entry in "${real_books[@]}"; do
  read -r package path <<<"$entry"
  if [ ! -f "$books_dir/tree/$path" ]; then
    (cd "$books_dir" && apt-get download "$package" >/dev/null 2>&1 && dpkg-deb -x "$package"_*.deb tree && rm -f "$package"_*.deb) \
      || echo "could not download $package" >&2
  fi
  [ -f "$books_dir/tree/$path" ] && book_paths+=("$books_dir/tree/$path")
done
for bench in build-bench/bench/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  if [ "$(basename "$bench")" = bench_real_books ]; then
    QT_QPA_PLATFORM=offscreen "$bench" "${book_paths[@]}"
  else
    QT_QPA_PLATFORM=offscreen "$bench"
  fi
done
