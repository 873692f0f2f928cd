#pragma once
// One fetched row read by column name, as the issuing program's lookups take it.
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/data/connection.h"

namespace nfevendrino {

class Linha {
 public:
  Linha() = default;
  Linha(const vd::ResultSet& rs, int linha);
  // By name in any case; a column the row does not have is a null value. A row read for some of its columns
  // only is read whole, once, when asked for another.
  QVariant v(const QString& coluna) const;
  // The column's text as stored ("" for NULL).
  QString s(const QString& coluna) const { return v(coluna).toString(); }
  double d(const QString& coluna) const { return v(coluna).toDouble(); }
  bool nulo(const QString& coluna) const { return v(coluna).isNull(); }

  // Upper-case column name -> position; the last of two columns of one name wins.
  using Colunas = QHash<QString, int>;

  // Where a row read for some of its columns comes from: the statement that reads it whole. Shared by the
  // row's copies, which then read it once between them.
  struct Origem;
  void setOrigem(std::shared_ptr<Origem> o) { origem_ = std::move(o); }

 private:
  // The rows of one result set share its names: the invoice's items are read by name many times each.
  std::shared_ptr<const Colunas> colunas_;
  QVariantList valores_;
  std::shared_ptr<Origem> origem_;
};

// How many rows read for some of their columns had to be read whole since the program started: the columns
// the generation reads of its registers are listed beside umaLinha, and a test keeps that list whole.
int LeiturasInteiras();

// Two texts equal as the database compares them: trailing blanks do not count.
bool IgualNoBanco(QStringView a, QStringView b);

// The first row of a statement, nullopt when there is none.
std::optional<Linha> umaLinha(vd::Connection& c, const QString& sql, const vd::Params& params = {});

// While one lives, a row of a register (products, CFOPs, customers, suppliers, companies, situations,
// classifications and their tax-burden keys, states, cities, carriers, fuel nozzles, size grids, the installation
// row) or of an item's
// own NF-e and import data read again by the same statement comes from memory: one invoice is written without
// those rows changing. Nested ones share the outermost.
class LembraCadastros {
 public:
  static bool ativo();
  LembraCadastros();
  ~LembraCadastros();
  LembraCadastros(const LembraCadastros&) = delete;
  LembraCadastros& operator=(const LembraCadastros&) = delete;

 private:
  bool dono_ = false;
};

}  // namespace nfevendrino
