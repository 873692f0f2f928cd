#pragma once
// Reads fiscal-document XML by text search, without a parser: groups are cut out by their tag texts,
// then fields and attributes are read from the current group and converted by their kind.
#include <QHash>
#include <QString>
#include <QStringView>
#include <array>

#include "nfe/document/xml/valor.h"

namespace vd::nfe {

class TLeitor {
 public:
  TLeitor() = default;

  const QString& Arquivo() const { return arquivo_; }
  void setArquivo(const QString& texto);
  const QString& Grupo() const { return grupo_; }
  void setGrupo(const QString& texto);

  // Loads a file (lines joined with CR LF); throws EConvertError when it cannot be read.
  bool CarregarArquivo(const QString& caminho);
  QString ExtrairGrupo(int nivel, const QString& tag, const QString& tagFim = QString(), int item = 1);
  Valor LerCampo(TTipoDadoCampo tipo, const QString& tag, const QString& tagParada = QString()) const;
  QString LerCampoCNPJCPF(const QString& tagParada = QString()) const;
  QString LerAtributo(const QString& nome) const;
  // Convenience forms of LerCampo.
  QString LerTexto(const QString& tag) const { return LerCampo(tdcTexto, tag).toString(); }
  int LerInteiro(const QString& tag) const { return static_cast<int>(LerCampo(tdcInteiro, tag).toInt()); }
  Currency LerCurrencyCampo(const QString& tag) const { return LerCampo(tdcDecimal4, tag).toCurrency(); }
  double LerDoubleCampo(const QString& tag) const { return LerCampo(tdcDecimal10, tag).toDouble(); }
  TDateTime LerData(const QString& tag) const { return LerCampo(tdcData, tag).toDateTime(); }
  TDateTime LerDataHora(const QString& tag) const { return LerCampo(tdcDataHora, tag).toDateTime(); }
  QString Nivel(int n) const { return niveis_[n]; }

 private:
  QString conteudo(const QString& tag, const QString& tagParada) const;
  // Where the text "<NOME>" first stands in the upper-case group, for every NOME between a '<' and the next
  // '>': a group's fields are then found without searching the group once per field.
  qsizetype primeira(QStringView nome) const;
  // Where the last repeated group ended, so that reading groups 1, 2, 3... of one parent costs one
  // pass over it instead of one pass per group. A level's text is known by its generation.
  struct Cursor {
    QString tag, fim;
    int item = 0;
    quint64 geracao = 0;
    int inicio = 0;  // where the search for that item's group began
  };
  std::array<Cursor, 10> cursores_{};
  quint64 contador_ = 0;
  std::array<quint64, 10> geracao_{};
  QString arquivo_;
  QString grupo_;
  QString grupoMaiusculo_;
  struct Marcas {
    const QChar* texto = nullptr;  // the upper-case group they were taken from
    qsizetype tamanho = -1;
    QHash<QStringView, qsizetype> primeiras;
  };
  mutable Marcas marcas_;
  std::array<QString, 10> niveis_;
};

// ASCII upper case: tag names are ASCII and the text keeps its length.
QString MaiusculaAscii(const QString& s);

}  // namespace vd::nfe
