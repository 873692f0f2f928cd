#pragma once
// The update's progress: a bar with a fixed maximum and the name of the object being processed
// ("Tabela :" and the name). The window and the headless command each implement it.
#include <QString>
#include <functional>
#include <vector>

namespace vd::util {

class Progress {
 public:
  virtual ~Progress() = default;
  virtual void setRange(int maximum) = 0;
  virtual void setPosition(int position) = 0;
  virtual int position() const = 0;
  // Sets the label pair ("Tabela :", text) and lets pending events run.
  virtual void chama(const QString& text) = 0;
  void step() { setPosition(position() + 1); }
};

// Keeps the state only; for tests and for runs nobody watches.
class SilentProgress : public Progress {
 public:
  void setRange(int maximum) override { maximum_ = maximum; }
  void setPosition(int p) override { position_ = p; }
  int position() const override { return position_; }
  void chama(const QString& text) override {
    last = text;
    shown.push_back(text);
  }
  int maximum() const { return maximum_; }
  QString last;
  std::vector<QString> shown;

 private:
  int maximum_ = 0;
  int position_ = 0;
};

// Writes one line per announcement to a sink (the headless command writes to standard output).
class LineProgress : public Progress {
 public:
  explicit LineProgress(std::function<void(const QString&)> sink) : sink_(std::move(sink)) {}
  void setRange(int maximum) override { maximum_ = maximum; }
  void setPosition(int p) override { position_ = p; }
  int position() const override { return position_; }
  void chama(const QString& text) override {
    const int shownPos = position_ > maximum_ && maximum_ > 0 ? maximum_ : position_;
    sink_(QStringLiteral("[%1/%2] Tabela : %3").arg(shownPos).arg(maximum_).arg(text));
  }

 private:
  std::function<void(const QString&)> sink_;
  int maximum_ = 0;
  int position_ = 0;
};

}  // namespace vd::util
