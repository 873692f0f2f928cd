#pragma once
// The unload file's data lines: each section's fields in order, each rendered to its width by its form.
#include <QString>
#include <span>

#include "riziza/db.h"

namespace riziza::descarga {

enum class Tipo { Texto, Data, Hora, Real, Inteiro, Logico, Memo };
// Texto: the column's text form, padded or cut to the width; Centesimos / Milesimos: the value times 100 / 1000,
// rounded half away from zero, in 20 digits with leading zeros.
enum class Forma { Texto, Centesimos, Milesimos };

struct Campo {
  const char* coluna;
  int largura;
  Tipo tipo;
  Forma forma;
};

struct Secao {
  const char* nome;    // the section line, "[Pedive]"
  const char* tabela;  // the table whose rows it carries
  std::span<const Campo> campos;
};

enum class Tabela {
  Pedive,
  Atendim,
  Pedivei,
  Pedivev,
  CaixaLa,
  ContCheque,
  NFiscal,
  NFItens,
  NFVencs,
  NFiscalTotais,
  NFiscalTotaisItens
};

const Secao& secao(Tabela t);

// The data line of a row; throws when the row lacks a column of the section.
QString linha(const Secao& s, const Row& r);

}  // namespace riziza::descarga
