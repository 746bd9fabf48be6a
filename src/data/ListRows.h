#pragma once

#include <QSqlQueryModel>
#include <QVariantMap>
#include <memory>

// The rows of a list screen with the values of its footer line, read together.
struct ListRows
{
    std::unique_ptr<QSqlQueryModel> rows;
    QVariantMap footer;
};
