#pragma once
// Timing helpers of the benchmarks: the compared sides run in turns (one round of each, then the
// next round), so a slower moment of the machine falls on both; each side keeps every round's
// figure and reports the minimum and the median.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

struct Lado {
  Lado(const char* n, std::function<double()> r) : nome(n), rodada(std::move(r)) {}
  const char* nome;
  std::function<double()> rodada;  // one round; returns milliseconds per document
  std::vector<double> ms;
};

inline double minimo(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

inline double mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

inline void intercalar(std::vector<Lado>& lados, int rodadas) {
  for (int r = 0; r < rodadas; ++r)
    for (Lado& l : lados) l.ms.push_back(l.rodada());
}

inline void imprimir(const Lado& l) {
  std::printf("  %-58s min %8.3f ms  mediana %8.3f ms\n", l.nome, minimo(l.ms), mediana(l.ms));
}

// The median of the two sides' ratio taken round by round: the sides of one round run next to each
// other, so a busy moment of a shared machine weighs on both of them and falls out of their ratio.
inline double razaoPorRodada(const Lado& medido, const Lado& base) {
  std::vector<double> r;
  for (size_t i = 0; i < medido.ms.size() && i < base.ms.size(); ++i)
    if (base.ms[i] > 0) r.push_back(medido.ms[i] / base.ms[i]);
  return mediana(r);
}

// Prints a side against its baseline: both sides' figures, the ratio of minima, of medians and round
// by round, and whether the median ratio meets the goal (none when meta is 0).
inline bool comparar(const Lado& medido, const Lado& base, double meta = 0) {
  imprimir(medido);
  imprimir(base);
  const double rMin = minimo(medido.ms) / minimo(base.ms);
  const double rMed = mediana(medido.ms) / mediana(base.ms);
  std::printf("  razão: %.3f (mínimos), %.3f (medianas), %.3f (mediana rodada a rodada)", rMin, rMed,
              razaoPorRodada(medido, base));
  if (meta > 0) std::printf("; meta <= %.2f: %s", meta, rMed <= meta ? "OK" : "ACIMA DA META");
  std::printf("\n");
  return meta <= 0 || rMed <= meta;
}

// Milliseconds of n calls of f in a row.
template <class F>
double cronometrar(int n, F&& f) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < n; ++i) f();
  return t.nsecsElapsed() / 1e6;
}

// Milliseconds of processor time (user and system) used so far by this process, and by its children
// that have ended.
inline double cpuProprio() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
inline double cpuFilhos() {
  rusage r{};
  getrusage(RUSAGE_CHILDREN, &r);
  return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// Milliseconds a command line takes, process start included; negative when it failed.
inline double cronometrarProcesso(const QString& programa, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  QElapsedTimer t;
  t.start();
  p.start(programa, args);
  p.waitForFinished(300000);
  const double ms = t.nsecsElapsed() / 1e6;
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(programa), p.readAll().left(2000).constData());
    return -1;
  }
  return ms;
}

}  // namespace bench
