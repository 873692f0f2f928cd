#pragma once
// Writes the text of one XML document field by field. A field that breaks its rule (size, presence,
// digits) becomes one line of the alert list and is still written; the caller decides from the
// list whether the document is good.
#include <QString>
#include <QStringList>

#include "nfe/document/xml/valor.h"

namespace vd::nfe {

struct TGeradorOpcoes {
  bool SomenteValidar = false;
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  bool IdentarXML = false;
  int TamanhoIdentacao = 3;
  bool SuprimirDecimais = false;
  bool TagVaziaNoFormatoResumido = true;
  QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  int NivelRecuo = 0;
};

class TGerador {
 public:
  QString ArquivoFormatoXML;
  QString ArquivoFormatoTXT;
  QString IDNivel;
  QStringList ListaDeAlertas;
  QStringList LayoutArquivoTXT;
  TGeradorOpcoes Opcoes;
  QString Prefixo;
  QString CaminhoGrupos;
  QString TagsForaDoCaminho;
  QString TagsSemRecuo;

  void AdicionarAlerta(const QString& id, const QString& tag, const QString& descricao, const QString& alerta);
  void GerarGrupo(const QString& tag, const QString& id = QString(), bool identar = true);
  void GerarCampo(TTipoDadoCampo tipo, const QString& id, const QString& tag, int min, int max, int ocorrencia,
                  const Valor& valor, const QString& descricao = QString(), bool parseTexto = true);
  void GerarCampoCNPJCPF(const QString& idCNPJ, const QString& idCPF, const QString& valor, int ocorrencia = 1,
                         bool preencherZeros = true);
  void GerarTextoLivre(const QString& texto) { ArquivoFormatoXML += texto; }

  void IniciarRegistroTXT(const QString& id);
  void PreencherCampoTXT(const QString& tag, const QString& valor);
  void FinalizarTXT(const QString& idDocumento);

 private:
  QString recuo() const;
};

}  // namespace vd::nfe
