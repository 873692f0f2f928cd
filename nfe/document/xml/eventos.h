#pragma once
// Events attached to an authorised NF-e (correction letter, cancellation, recipient's manifestation,
// EPEC, extension requests), the event batch request and the event reply.
#include <QString>
#include <stdexcept>

#include "nfe/document/xml/gerador.h"
#include "nfe/document/xml/leitor.h"
#include "nfe/document/xml/nfe.h"

namespace vd::nfe {

class EventoException : public std::runtime_error {
 public:
  explicit EventoException(const QString& msg) : std::runtime_error(msg.toStdString()) {}
  QString mensagem() const { return QString::fromStdString(what()); }
};

// The standard conditions of use of the correction letter.
extern const char* const kCondicaoUsoCCe;

struct TDestinatario {
  QString UF;
  QString CNPJCPF;
  QString idEstrangeiro;
  QString IE;
  bool operator==(const TDestinatario&) const = default;
};

struct TitemPedidoCollectionItem {
  int numItem = 0;
  Currency qtdeItem;
  bool operator==(const TitemPedidoCollectionItem&) const = default;
};
using TitemPedidoCollection = TCollection<TitemPedidoCollectionItem>;

class TDetEvento {
 public:
  QString xCorrecao;
  const QString& xCondUso() const { return xCondUso_; }
  // An empty text stores the standard conditions of use.
  void SetxCondUso(const QString& v);
  QString nProt;
  QString xJust;
  int cOrgaoAutor = 0;
  TdfeTipoAutor tpAutor = taEmpresaEmitente;
  QString verAplic;
  TDateTime dhEmi;
  TdfeTipoNFe tpNF = tnEntrada;
  QString IE;
  TDestinatario dest;
  Currency vNF;
  Currency vICMS;
  Currency vST;
  TitemPedidoCollection itemPedido;
  QString idPedidoCancelado;
  bool operator==(const TDetEvento&) const = default;

 private:
  QString xCondUso_;
};

class TInfEvento {
 public:
  QString Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString CNPJ;
  int cOrgao = 0;
  QString chNFe;
  TDateTime dhEvento;
  TdfeTpEvento tpEvento = teCCe;
  int nSeqEvento = 0;
  QString verEvento;
  TDetEvento detEvento;

  int GetcOrgao() const;
  QString GetTipoEvento() const;
  QString GetDescEvento() const;
  QString GetVersaoEvento() const { return QStringLiteral("1.00"); }
  static QString DescricaoTipoEvento(TdfeTpEvento tipo);
  bool operator==(const TInfEvento&) const = default;
};

struct TRetchNFePendCollectionItem {
  QString ChavePend;
  bool operator==(const TRetchNFePendCollectionItem&) const = default;
};
using TRetchNFePendCollection = TCollection<TRetchNFePendCollectionItem>;

struct TRetInfEvento {
  QString Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cOrgao = 0;
  int cStat = 0;
  QString xMotivo;
  QString chNFe;
  TdfeTpEvento tpEvento = teCCe;
  QString xEvento;
  int nSeqEvento = 0;
  QString CNPJDest;
  QString emailDest;
  int cOrgaoAutor = 0;
  TDateTime dhRegEvento;
  QString nProt;
  TRetchNFePendCollection chNFePend;
  QString XML;
  bool operator==(const TRetInfEvento&) const = default;
};

struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  TRetInfEvento RetInfEvento;
};
using TInfEventoCollection = TCollection<TInfEventoCollectionItem>;

// Request envEvento.
class TEventoNFe {
 public:
  // Writes the request into Gerador.ArquivoFormatoXML; true when no alert. Each event's Id is set.
  // An event without an authority code or with an unknown type throws EventoException and leaves
  // no partial text behind.
  bool GerarXML();

  TGerador Gerador;
  int idLote = 0;
  TInfEventoCollection Evento;
  QString Versao;
};

// Correction-letter batch kept by the component; correction letters are sent as event requests.
class TCCeNFe {
 public:
  TGerador Gerador;
  int idLote = 0;
  TInfEventoCollection Evento;
  QString Versao;
};

struct TRetInfEventoCollectionItem {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TCollection<TRetInfEventoCollectionItem>;

// Reply retEnvEvento, or a processed event procEventoNFe.
class TRetEventoNFe {
 public:
  TRetEventoNFe() = default;
  TRetEventoNFe(const TRetEventoNFe& o) { *this = o; }
  TRetEventoNFe& operator=(const TRetEventoNFe& o);
  // True when an answer root was read; otherwise false with the holder left as it was.
  bool LerXML();
  void Limpar();

  int idLote = 0;
  TLeitor Leitor;
  QString versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cOrgao = 0;
  int cStat = 0;
  QString xMotivo;
  TInfEvento InfEvento;
  TRetInfEventoCollection retEvento;
  QString XML;
};

}  // namespace vd::nfe
