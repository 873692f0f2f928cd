#pragma once
// The configurable product lookup's data side: the fixed catalogue of the columns a user may configure, the
// user's configuration, and the statement of a search. Column names come only from the catalogue; every value
// the operator gives (text, code, brand) is a bound parameter.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/data/keysetcursor.h"

namespace riziza {

class Database;

namespace consprodutocust {

// One entry of the catalogue: the display name a configuration row names, the table column the search selects
// (empty: none) and the field the grid shows (a description looked up in another table, a computed price, or
// the column itself).
struct CampoCatalogo {
  QString nome;
  QString coluna;
  QString campoGrid;
};

// The catalogue; the bar code, cash price, grade and colour entries follow the grade category.
const QList<CampoCatalogo>& Catalogo(bool grade);
// The entry of a display name, matched exactly (case and accents included); none when it is not there.
std::optional<CampoCatalogo> CampoDe(const QString& nome, bool grade);
// The six computed price fields (not table columns).
bool CampoPreco(const QString& campo);

inline const QString kTodosValoresVenda = QStringLiteral("Todos os Valores de Venda");
inline const QString kTodosValoresAtacado = QStringLiteral("Todos os Valores de Venda Atacado");
inline const QString kComplemento = QStringLiteral("Complemento Descrição");

// One configured column (CONFCPRODI) and the window of the user (CONFCPROD).
struct ColunaConfigurada {
  int item = 0;
  QString campo, relacionamento, titulo, alinhamento;
  int largura = 0;
};
struct Configuracao {
  bool temJanela = false;  // the user has a CONFCPROD row
  int topo = 0, esquerda = 0, altura = 0, largura = 0;
  QString filtroPadrao;
  QList<ColunaConfigurada> colunas;  // in CCPI_ITEM order
};
Configuracao LeConfiguracao(Database& db, const QString& usuario);

// The filter kinds of the filter list, in order ("Complemento Descrição" is appended when configured).
QStringList TiposFiltro(bool comComplemento);
// The kinds searched by a code: their mask length and the table that holds the code.
struct TipoCodigo {
  QString tipo;
  int digitos = 0;
  QString tabela, colunaCodigo, colunaDescricao;
  bool porEmpresa = false;  // the family: looked up in the current company only
};
std::optional<TipoCodigo> TipoComCodigo(const QString& tipo);

enum class Categoria { Tudo, MatPrima, ProdAcabado, ProdGrade };
QString NomeCategoria(Categoria c);  // "Tudo", "MatPrima", "ProdAcabado", "ProdGrade"
std::optional<Categoria> CategoriaDeNome(const QString& nome);

enum class Consulta { Nenhuma, Completa, Lista, Grade };

// Everything a search is made of.
struct Busca {
  QString empresa, usuario;
  Consulta consulta = Consulta::Lista;
  Categoria categoria = Categoria::ProdAcabado;
  QString tipo;                   // the filter kind
  QString codigo;                 // trimmed code of a code kind
  QString marca;                  // the brand of "Marca"
  QString texto;                  // as typed
  bool prefixo = false;           // general parameter 4.18.275 is "Não"
  bool incluiInativos = false;    // opened from the quick product registration
  bool restringeUsuario = false;  // the user has a list of products (PRODUTOUSUARIO)
  QStringList colunasLista;       // the list query's columns (the fixed ones and the configured ones)
};
// The pattern the text is matched with: a prefix under 4.18.275 "Não" (except the code kinds), else contained.
QString Padrao(const QString& tipo, const QString& texto, bool prefixo);
// The statement of a search, for the keyset cursor.
vd::KeysetSource Fonte(const Busca& b);
// The code filter ("F&iltrar"): the company's products whose kind column equals the code, no category.
vd::KeysetSource FonteFiltroCodigo(const Busca& b);

// The list query's fixed columns, always selected.
const QStringList& ColunasFixas();
// The list query's columns for a configuration: the fixed ones and the table columns of the configured
// names; names that are not table columns (prices, special names, "Grade" and "Cor" outside grade) add none.
QStringList ColunasLista(const Configuracao& c, bool grade);

}  // namespace consprodutocust
}  // namespace riziza
